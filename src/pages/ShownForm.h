// What the forms of the secondary pages and their blocks share: whether the main
// window or the page showed them, and a token for the widgets that mirror them.
#pragma once

#include <memory>

class TShownForm {
 public:
  TShownForm(const TShownForm&) = delete;
  TShownForm& operator=(const TShownForm&) = delete;

  bool Visible() const { return FVisible; }
  // Expires when the form is destroyed.
  std::weak_ptr<const void> Lifetime() const { return FLifetime; }

 protected:
  TShownForm() = default;
  ~TShownForm() = default;

  bool FVisible = false;

 private:
  std::shared_ptr<const int> FLifetime = std::make_shared<const int>(0);
};
