#include "tests/art/LeakCheck.h"

#include "colouring/FloodFill.h"
#include "colouring/Resample.h"

#include <algorithm>
#include <cmath>

namespace pinxel {

namespace {
// The pixel of a rescale to `to` that shows source pixel p of a picture of size `from`
// (pixel centres aligned, as the bilinear resampler maps them).
QPoint MapPoint(QPoint p, QSize from, QSize to) {
  const auto map = [](int v, int source, int target) {
    const double t = (v + 0.5) * target / source - 0.5;
    return std::clamp(int(std::lround(t)), 0, target - 1);
  };
  return {map(p.x(), from.width(), to.width()), map(p.y(), from.height(), to.height())};
}
}  // namespace

QString Describe(const Area& area) {
  return QStringLiteral("%1x%2+%3+%4")
      .arg(area.bounds.width())
      .arg(area.bounds.height())
      .arg(area.bounds.x())
      .arg(area.bounds.y());
}

namespace {
// Fills each area from its seed (mapped from a picture of `from`) in `work`; the problems met.
QStringList FillAreas(QImage& work, QSize from, const std::vector<Area>& areas) {
  QStringList problems;
  const QSize size = work.size();
  std::vector<QRgb> colours;
  std::vector<QPoint> seeds;
  for (size_t i = 0; i < areas.size(); ++i) {
    const QRgb colour = qRgb(int(i * 7 % 250) + 1, int(i / 250) + 1, 200);
    const QPoint seed = MapPoint(areas[i].seed, from, size);
    // A seed already painted by an earlier fill lies in the same region as that one.
    const auto earlier = std::find(colours.begin(), colours.end(), work.pixel(seed) | 0xff000000);
    if (earlier != colours.end())
      problems << QStringLiteral("area %1 runs into area %2")
                      .arg(Describe(areas[i]), Describe(areas[size_t(earlier - colours.begin())]));
    if (!FloodFillBorder(work, seed, colour))
      problems << QStringLiteral("the seed of area %1 lies on a line").arg(Describe(areas[i]));
    colours.push_back(colour);
    seeds.push_back(seed);
  }
  // A later fill that repainted an earlier seed joined the two areas as well.
  for (size_t i = 0; i < areas.size(); ++i)
    if ((work.pixel(seeds[i]) | 0xff000000) != colours[i])
      problems << QStringLiteral("area %1 was painted by a later fill").arg(Describe(areas[i]));
  return problems;
}
}  // namespace

QStringList FindLeaks(const QImage& picture, const std::vector<Area>& areas, QSize size) {
  QImage work = ResampleBilinear(picture, size.width(), size.height());
  return FillAreas(work, picture.size(), areas);
}

QStringList FindLeaksAfterRescales(const QImage& picture, const std::vector<Area>& areas,
                                   const std::vector<QSize>& sizes) {
  QImage work = picture;
  for (const QSize size : sizes) work = RescaleColouring(work, size.width(), size.height());
  return FillAreas(work, picture.size(), areas);
}

QList<QSize> PaintAreaSizes() { return {{640, 480}, {748, 554}, {1064, 824}, {1920, 1080}, {3840, 2160}}; }

QStringList FindLeaksAtEverySize(const QImage& picture, int clearance) {
  std::vector<Area> areas = FindAreas(picture);
  std::erase_if(areas, [&](const Area& a) { return a.clearance < clearance; });
  QStringList problems;
  for (const QSize size : PaintAreaSizes())
    for (const QString& leak : FindLeaks(picture, areas, size))
      problems << QStringLiteral("%1x%2: %3").arg(size.width()).arg(size.height()).arg(leak);
  return problems;
}

}  // namespace pinxel
