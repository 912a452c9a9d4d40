// Qt's own texts in German: the buttons of the program's question boxes, the file
// dialog and its overwrite question, and the locale's names and numbers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "qt/QtDialogs.h"
#include "qt/QtLanguage.h"

namespace {

// A caption as shown, without the mark of its access key, for gtest to print.
std::string Shown(const QString& text) { return QString(text).remove(QLatin1Char('&')).toStdString(); }

// Installs the German texts for one test and takes them away again, so that the
// other tests see the locale they set themselves.
class LanguageTest : public testing::Test {
 protected:
  void SetUp() override {
    Translator = UseGermanLanguage(*qApp);
    if (!Translator) GTEST_SKIP() << "Qt's German translations (qt6-translations-l10n) are not installed";
  }
  void TearDown() override {
    if (Translator) {
      QCoreApplication::removeTranslator(Translator);
      delete Translator;
    }
    QLocale::setDefault(Before);
  }

  const QLocale Before;
  QTranslator* Translator = nullptr;
};

TEST_F(LanguageTest, TheProgramsQuestionBoxHasGermanButtons) {
  EXPECT_EQ(QLocale().language(), QLocale::German);
  QtDialogs dialogs;
  QStringList texts;
  QTimer::singleShot(0, [&texts] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    texts << box->button(QMessageBox::Yes)->text() << box->button(QMessageBox::No)->text();
    for (QString& text : texts) text.remove(QLatin1Char('&'));
    box->button(QMessageBox::No)->click();
  });
  EXPECT_FALSE(dialogs.WarningYesNo("Sind Sie sicher, dass Sie dieses GF loeschen wollen ?"));
  EXPECT_EQ(texts.join(' ').toStdString(), "Ja Nein");

  QString ok;
  QTimer::singleShot(0, [&ok] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    ok = box->buttons().value(0)->text();
    box->buttons().value(0)->click();
  });
  dialogs.ShowMessage("Ups");
  EXPECT_EQ(Shown(ok), "OK");
}

TEST_F(LanguageTest, TheFileDialogAndItsOverwriteQuestionSpeakGerman) {
  // Qt's own dialog, as the program shows where the desktop offers none of its own.
  QFileDialog dialog(nullptr, QStringLiteral("Karte als PDF exportieren"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const auto label = [&](const char* name) {
    auto* found = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return found ? Shown(found->text()) : std::string();
  };
  EXPECT_EQ(label("lookInLabel"), "Suchen in:");
  EXPECT_EQ(label("fileNameLabel"), "Dateiname:");
  EXPECT_EQ(label("fileTypeLabel"), "Dateien des Typs:");
  auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(Shown(buttons->button(QDialogButtonBox::Cancel)->text()), "Abbrechen");
  EXPECT_EQ(Shown(buttons->button(QDialogButtonBox::Save)->text()), "Speichern");

  const QString question = QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?");
  EXPECT_TRUE(question.contains("existiert bereits")) << question.toStdString();
}

TEST_F(LanguageTest, CalendarAndNumbersFollowTheGermanLocaleWhateverTheEnvironmentSays) {
  QCalendarWidget calendar;
  EXPECT_EQ(calendar.locale().monthName(12).toStdString(), "Dezember");
  EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat).toStdString(), "Mo.");
  EXPECT_EQ(QLocale().toString(25.5, 'f', 2).toStdString(), "25,50");
}

}  // namespace
