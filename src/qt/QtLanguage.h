// The language of Qt's own texts and of number and date formats: German, whatever
// the environment asks for, as the program's own texts are.
#pragma once

class QCoreApplication;
class QTranslator;

// Makes German (Germany) the default locale and installs Qt's German translations
// ("qtbase_de.qm" from Qt's translations folder), so that dialog buttons, the file
// dialog and the calendar speak German. Returns the installed translator, owned by
// `app`, or null when the translations are not installed (they stay English then).
QTranslator* UseGermanLanguage(QCoreApplication& app);
