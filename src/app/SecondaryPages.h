// Stand-ins for the windows of the reconnaissance, battle order and protocol pages
// and their block forms. Their tabs are hidden and their logic is still to come;
// until then each is a named window that can be shown.
#pragma once

#include <string>
#include <utility>

class TSecondaryPageForm {
 public:
  explicit TSecondaryPageForm(std::string className) : ClassName(std::move(className)) {}
  TSecondaryPageForm(const TSecondaryPageForm&) = delete;
  TSecondaryPageForm& operator=(const TSecondaryPageForm&) = delete;

  // "TProtPageForm", "TReconGodEditorForm", ...
  const std::string ClassName;

  bool Shown() const { return FShown; }
  void FormShow() { FShown = true; }

 private:
  bool FShown = false;
};
