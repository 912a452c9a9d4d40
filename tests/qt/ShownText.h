// What a menu action shows as its caption: its text without the mark of the access key.
#pragma once

#include <QAction>
#include <QString>

inline QString ShownText(const QAction* action) {
  const QString text = action->text();
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // "&x" shows x underlined, "&&" a single '&'.
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}
