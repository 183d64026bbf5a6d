// The window's save and mail commands as a family meets them: the save dialog's folder, the
// question before a file is replaced, no list left on the screen, and a window that goes on
// while the mail client is open.
#include "tests/app/WindowFixture.h"

#include "tests/support/ModalScript.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace pinxel {

using namespace pinxel::test;

namespace {
class OutputCommands : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    home = MakeTempFolder(QStringLiteral("home"));
    m_home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
  }
  void TearDown() override {
    WindowTest::TearDown();
    qputenv("HOME", m_home);
  }
  TMainFrm& OpenOne() {
    WritePictureFile(Picture(QStringLiteral("a")), ThreeAreaDrawing());
    return Open();
  }
  static QFileDialog* FileDialog(QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    EXPECT_NE(dialog, nullptr) << modal->metaObject()->className();
    return dialog;
  }
  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QString home;

private:
  QByteArray m_home;
};
}  // namespace

// With no Pictures folder the dialog opens in home, never in the program's working folder.
TEST_F(OutputCommands, TheSaveDialogOpensInPicturesOrElseHome) {
  TMainFrm& w = OpenOne();
  QString openedIn;
  {
    ModalScript script({[&](QWidget* modal) {
      QFileDialog* dialog = FileDialog(modal);
      ASSERT_TRUE(dialog);
      openedIn = dialog->directory().absolutePath();
      dialog->reject();
    }});
    w.ISaveClick();
  }
  EXPECT_EQ(QDir(openedIn), QDir(home));

  // A new window's dialog, with the Pictures folder there.
  window.reset();
  ASSERT_TRUE(QDir(home).mkdir(QStringLiteral("Pictures")));
  TMainFrm& again = Open();
  {
    ModalScript script({[&](QWidget* modal) {
      QFileDialog* dialog = FileDialog(modal);
      ASSERT_TRUE(dialog);
      openedIn = dialog->directory().absolutePath();
      dialog->reject();
    }});
    again.ISaveClick();
  }
  EXPECT_EQ(QDir(openedIn), QDir(home + QStringLiteral("/Pictures")));
}

// The family's holiday photo: the name typed becomes NAME.jpg, which exists. Enter keeps it and
// goes back to the dialog; "Nahradit" replaces it.
TEST_F(OutputCommands, SavingOverAnExistingFileAsksFirstAndNoIsTheDefault) {
  TMainFrm& w = OpenOne();
  const QString photo = home + QStringLiteral("/dovolena.jpg");
  WriteFile(photo, "the holiday photo");
  QString question;
  const auto typeName = [this](QWidget* modal) {
    QFileDialog* dialog = FileDialog(modal);
    ASSERT_TRUE(dialog);
    TypeName(dialog, home + QStringLiteral("/dovolena.png"));
    static_cast<QDialog*>(dialog)->accept();
  };
  {
    ModalScript script({typeName,
                        [&](QWidget* modal) {
                          auto* box = qobject_cast<QMessageBox*>(modal);
                          ASSERT_NE(box, nullptr);
                          question = box->text();
                          QTest::keyClick(box, Qt::Key_Return);
                        },
                        [](QWidget* modal) {
                          QFileDialog* dialog = FileDialog(modal);
                          ASSERT_TRUE(dialog);
                          dialog->reject();
                        }});
    w.ISaveClick();
  }
  EXPECT_EQ(question, QStringLiteral("Soubor „dovolena.jpg“ už existuje.\nChcete ho nahradit?"));
  EXPECT_EQ(Read(photo), "the holiday photo");

  {
    ModalScript script({typeName, [](QWidget* modal) {
                          auto* box = qobject_cast<QMessageBox*>(modal);
                          ASSERT_NE(box, nullptr);
                          for (QAbstractButton* button : box->buttons())
                            if (button->text() == QStringLiteral("Nahradit")) button->click();
                        }});
    w.ISaveClick();
  }
  EXPECT_EQ(QImage(photo).size(), Inside(w).WorkBitmap().size());
}

// Typing a name opens the completer's list; it must not stay on the screen once the dialog
// has closed.
TEST_F(OutputCommands, NoCompleterListStaysAfterTheDialogCloses) {
  TMainFrm& w = OpenOne();
  WriteFile(home + QStringLiteral("/dovolena1.jpg"), "1");
  WriteFile(home + QStringLiteral("/dovolena2.jpg"), "2");
  QList<QPointer<QWidget>> popups;
  bool shown = false;
  {
    ModalScript script({[&](QWidget* modal) {
      QFileDialog* dialog = FileDialog(modal);
      ASSERT_TRUE(dialog);
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setFocus();
      QTest::keyClicks(name, QStringLiteral("dov"));
      // The list as typing opens it (the offscreen platform gives the field no focus to do so).
      for (QCompleter* completer : dialog->findChildren<QCompleter*>()) {
        if (!completer->popup()) continue;
        popups << completer->popup();
        completer->setCompletionPrefix(name->text());
        completer->complete();
        if (!completer->popup()->isVisible()) completer->popup()->show();
      }
      shown = QTest::qWaitFor([&popups] {
        return std::any_of(popups.begin(), popups.end(),
                           [](const QPointer<QWidget>& p) { return p && p->isVisible(); });
      });
      dialog->reject();
    }});
    w.ISaveClick();
  }
  ASSERT_TRUE(shown);
  for (const QPointer<QWidget>& popup : popups) EXPECT_FALSE(popup && popup->isVisible());
}

// A mail client that stays open: the window keeps colouring meanwhile, and the client's
// answer is reported once it ends.
TEST_F(OutputCommands, TheWindowGoesOnWhileTheMailClientIsOpen) {
  const QString bin = MakeTempFolder(QStringLiteral("bin"));
  const QString ended = bin + QStringLiteral("/ended");
  WriteFile(bin + QStringLiteral("/xdg-email"),
            "#!/bin/sh\nsleep 2\ntouch '" + QFile::encodeName(ended) + "'\nexit 3\n");
  QFile::setPermissions(bin + QStringLiteral("/xdg-email"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(bin) + ':' + path);
  TMainFrm& w = OpenOne();
  w.Odeslatobrzekemailem1Click();
  w.Odeslatobrzekemailem1Click();  // refused quietly while the first is open
  QTest::mouseClick(Inside(w).Control<"PB1">(), Qt::LeftButton, {}, {100, 100});
  EXPECT_EQ(Inside(w).Control<"PB1">()->grab().toImage().pixel(100, 100), Red());
  EXPECT_FALSE(QFile::exists(ended));  // all while the client was still open
  QTRY_COMPARE_WITH_TIMEOUT(PictureErrors(), QStringList{QStringLiteral("Error 3012")}, 20000);
  qputenv("PATH", path);
}

}  // namespace pinxel
