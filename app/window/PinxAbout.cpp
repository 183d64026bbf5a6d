#include "app/window/PinxAbout.h"

#include "app/ErrorReport.h"
#include "app/Version.h"
#include "app/settings/PinxCfg.h"
#include "art/ui/Art.h"
#include "controls/ImageButton.h"
#include "sound/SoundSystem.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QUrl>

namespace pinxel {

QString TPinxAboutDlg::WebAddress() { return QStringLiteral(PINXEL_WEB_ADDRESS); }

QString TPinxAboutDlg::LinkText() { return QStringLiteral("Další obrázky a hry najdete na %1").arg(WebAddress()); }

QString TPinxAboutDlg::VersionText() { return QStringLiteral("v.%1 © tým Pinxel").arg(ProgramVersionText()); }

TPinxAboutDlg::TPinxAboutDlg(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
  setWindowTitle(QStringLiteral("O programu Pinxel"));
  setFixedSize(WindowSize);
  // Tahoma where it exists, else the narrow Arial look-alike, so the lines fit their places.
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  font.setPixelSize(11);
  setFont(font);

  Image1 = new TImageButton(this);
  Image1->setGeometry(QRect(QPoint(), WindowSize));
  // The title artwork covers every pixel of the window: nothing needs clearing first.
  Image1->setAttribute(Qt::WA_OpaquePaintEvent);
  Image1->SetPicture(AboutPicture(QStringLiteral("title")));
  Image1->SetPictureNormal(AboutPicture(QStringLiteral("title")));

  Image2 = new TImageButton(this);
  Image2->setGeometry(494, 341, 75, 28);
  Image2->setCursor(Qt::PointingHandCursor);
  Image2->SetPicture(AboutPicture(QStringLiteral("close_N")));
  Image2->SetPictureNormal(AboutPicture(QStringLiteral("close_N")));
  Image2->SetPictureHot(AboutPicture(QStringLiteral("close_H")));

  ImageButton1 = new TImageButton(this);
  ImageButton1->setGeometry(14, 187, 300, 25);
  ImageButton1->setToolTip(WebAddress());

  Label8 = new QLabel(LinkText(), this);
  Label8->setGeometry(311, 270, 240, 13);
  Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont link = font;
  link.setUnderline(true);
  Label8->setFont(link);
  // Colours by palette: a style sheet would bring the style-sheet engine into the splash.
  QPalette linkColours = Label8->palette();
  linkColours.setColor(QPalette::WindowText, Qt::blue);
  Label8->setPalette(linkColours);
  Label8->setCursor(Qt::PointingHandCursor);
  Label8->setToolTip(WebAddress());

  Label11 = new QLabel(VersionText(), this);
  Label11->setGeometry(8, 363, 173, 13);

  Image3 = new TImageButton(this);
  Image3->setGeometry(QRect(QPoint(550, 1), SettingsIconSize));
  Image3->SetPicture(AboutPicture(QStringLiteral("settings")));
  Image3->SetPictureNormal(AboutPicture(QStringLiteral("settings")));
  Image3->setToolTip(QStringLiteral("Nastavení"));

  connect(Image2, &TImageButton::clicked, this, Reported(this, [this] { CloseWindow(); }));
  connect(Image3, &TImageButton::clicked, this, Reported(this, [this] { Image3Click(); }));
  // A left press anywhere on the window closes it; the link and the settings icon first
  // do their own job on their click.
  for (QWidget* child :
       {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Image2), static_cast<QWidget*>(ImageButton1),
        static_cast<QWidget*>(Label8), static_cast<QWidget*>(Label11), static_cast<QWidget*>(Image3)})
    child->installEventFilter(this);
}

void TPinxAboutDlg::HideCloseButton() { Image2->hide(); }

void TPinxAboutDlg::showEvent(QShowEvent* event) {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
  }
  QDialog::showEvent(event);
  // Without a window manager a window shown again stays where it was in the stack.
  raise();
  activateWindow();
}

void TPinxAboutDlg::CloseWindow() {
  if (isModal() && isVisible()) {
    done(QDialog::Rejected);
  } else {
    hide();
  }
}

void TPinxAboutDlg::Label8Click() { QDesktopServices::openUrl(QUrl(QStringLiteral("https://") + WebAddress())); }

void TPinxAboutDlg::Image3Click() {
  Q_ASSERT(m_sound);
  if (!m_sound) return;
  OpenSettingsDialog(this, m_applyNoPrintSwitch, m_sound().MidiOutputDevices());
  CloseWindow();
}

// The window is seldom shown again after the splash: its title artwork, a window-sized
// render, is made again then rather than kept.
void TPinxAboutDlg::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  Image1->PictureNormal().ReleaseRenders();
}

void TPinxAboutDlg::keyPressEvent(QKeyEvent*) { CloseWindow(); }

void TPinxAboutDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) CloseWindow();
}

bool TPinxAboutDlg::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
  const bool release = event->type() == QEvent::MouseButtonRelease;
  if ((press || release) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == Label8) {
      // The link acts on its click, then the window goes.
      if (release) {
        Label8Click();
        CloseWindow();
      }
      return true;
    }
    // The buttons close or open the settings on their own click.
    if (watched == Image2 || watched == Image3) return false;
    if (press) {
      CloseWindow();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pinxel
