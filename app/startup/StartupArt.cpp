#include "app/startup/StartupArt.h"

#include "app/window/Layout.h"
#include "app/window/PinxAbout.h"
#include "art/ui/Art.h"
#include "design/WindowDesign.h"

#include <cmath>

namespace pinxel {

namespace {
QSize DevicePixels(QSize size, qreal ratio) {
  return QSize(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio)));
}
}  // namespace

std::vector<ArtWarmUp::Job> StartupArtJobs(QSize client, qreal devicePixelRatio) {
  std::vector<ArtWarmUp::Job> jobs;
  for (int size : AppIconSizes()) ArtWarmUp::AddJob(jobs, AppIconPicture(), QSize(size, size));
  ArtWarmUp::AddJob(jobs, AboutPicture(QStringLiteral("title")),
                    DevicePixels(TPinxAboutDlg::WindowSize, devicePixelRatio));
  ArtWarmUp::AddJob(jobs, AboutPicture(QStringLiteral("settings")),
                    DevicePixels(TPinxAboutDlg::SettingsIconSize, devicePixelRatio));
  const std::size_t splashJobs = jobs.size();
  // The pictures the main window shows at first: the background over the whole window
  // (drawn from this render only for the first frames) and every scaled control's normal
  // look.
  for (const ControlDesign& control : WindowControls) {
    if (control.sizing == Sizing::FillsClient && control.art.file)
      ArtWarmUp::AddJob(jobs, ArtPicture(QLatin1String(control.name), QLatin1Char('N')),
                        DevicePixels(client, devicePixelRatio));
    if (control.sizing != Sizing::Scaled || !control.art.file) continue;
    const QSize size = DevicePixels(LaidOutRect(control, client).size(), devicePixelRatio);
    ArtWarmUp::AddJob(jobs, ArtPicture(QLatin1String(control.name), QLatin1Char('N')), size);
  }
  ArtWarmUp::SortLargestFirst(jobs.begin() + std::ptrdiff_t(splashJobs), jobs.end());
  return jobs;
}

}  // namespace pinxel
