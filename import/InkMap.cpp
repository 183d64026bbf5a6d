#include "import/InkMap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pinxel {

namespace {
// A grid cell is about 1/200 of the longer side: fine enough to follow shading, coarse
// enough that a line never fills the cells around it.
constexpr int kGridCells = 200;
constexpr int kSpreadCells = 3;      // the paper estimate reaches this many cells around
constexpr double kPaperFloor = 0.6;  // of the page's typical paper brightness

Plane BrightestChannel(const QImage& image) {
  const int w = image.width(), h = image.height();
  Plane value(w, h);
  if (image.format() == QImage::Format_Grayscale8) {
    for (int y = 0; y < h; ++y) std::copy_n(image.constScanLine(y), w, value.row(y));
    return value;
  }
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uint8_t* out = value.row(y);
    for (int x = 0; x < w; ++x) {
      const QRgb p = in[x];
      out[x] = uint8_t(std::max({qRed(p), qGreen(p), qBlue(p)}));
    }
  }
  return value;
}

// Separable maximum over +-radius cells, edges clamped.
std::vector<float> SpreadMaximum(const std::vector<float>& grid, int gw, int gh, int radius) {
  std::vector<float> across(grid.size()), result(grid.size());
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) {
      float m = 0;
      for (int i = std::max(0, x - radius); i <= std::min(gw - 1, x + radius); ++i)
        m = std::max(m, grid[size_t(y) * gw + i]);
      across[size_t(y) * gw + x] = m;
    }
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) {
      float m = 0;
      for (int i = std::max(0, y - radius); i <= std::min(gh - 1, y + radius); ++i)
        m = std::max(m, across[size_t(i) * gw + x]);
      result[size_t(y) * gw + x] = m;
    }
  return result;
}

// 3x3 mean, edges clamped, so the estimate has no steps at cell borders.
std::vector<float> Smooth(const std::vector<float>& grid, int gw, int gh) {
  std::vector<float> result(grid.size());
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) {
      float sum = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          sum += grid[size_t(std::clamp(y + dy, 0, gh - 1)) * gw + std::clamp(x + dx, 0, gw - 1)];
      result[size_t(y) * gw + x] = sum / 9;
    }
  return result;
}

// Linear interpolation between cell centres: for pixel i of an axis, the first cell and the
// weight of the next one.
struct Lerp {
  int first;
  float next;
};
std::vector<Lerp> AxisLerp(int pixels, int cells, double cellSize) {
  std::vector<Lerp> lerps(pixels);
  for (int i = 0; i < pixels; ++i) {
    const double c = std::clamp((i + 0.5) / cellSize - 0.5, 0.0, double(cells - 1));
    const int first = std::min(int(c), std::max(cells - 2, 0));
    lerps[i] = {first, cells > 1 ? float(c - first) : 0.0f};
  }
  return lerps;
}
}  // namespace

Plane RelativeDarkness(const QImage& image) {
  Plane value = BrightestChannel(image);
  const int w = value.width, h = value.height;
  if (w == 0 || h == 0) return value;
  const int cell = std::max(4, (std::max(w, h) + kGridCells - 1) / kGridCells);
  const int gw = (w + cell - 1) / cell, gh = (h + cell - 1) / cell;

  std::vector<float> grid(size_t(gw) * gh, 0.0f);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = value.row(y);
    float* cells = grid.data() + size_t(y / cell) * gw;
    for (int gx = 0; gx < gw; ++gx) {
      const int end = std::min(w, (gx + 1) * cell);
      uint8_t m = 0;
      for (int x = gx * cell; x < end; ++x) m = std::max(m, row[x]);
      cells[gx] = std::max(cells[gx], float(m));
    }
  }
  std::vector<float> sorted = grid;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const float floor = std::max(16.0f, float(kPaperFloor * sorted[sorted.size() / 2]));
  std::vector<float> paper = Smooth(SpreadMaximum(grid, gw, gh, kSpreadCells), gw, gh);
  // Stored as the factor that turns a brightness into darkness: 255 / paper.
  for (float& p : paper) p = 255.0f / std::max(p, floor);

  const std::vector<Lerp> xs = AxisLerp(w, gw, cell), ys = AxisLerp(h, gh, cell);
  std::vector<float> factors(gw);
  for (int y = 0; y < h; ++y) {
    const Lerp ly = ys[y];
    const float* top = paper.data() + size_t(ly.first) * gw;
    const float* bottom = gh > 1 ? top + gw : top;
    for (int gx = 0; gx < gw; ++gx) factors[gx] = top[gx] + (bottom[gx] - top[gx]) * ly.next;
    uint8_t* row = value.row(y);
    for (int x = 0; x < w; ++x) {
      const Lerp lx = xs[x];
      const float left = factors[lx.first];
      const float right = gw > 1 ? factors[lx.first + 1] : left;
      const float factor = left + (right - left) * lx.next;
      const float darkness = 255.0f - row[x] * factor;
      row[x] = uint8_t(std::clamp(darkness, 0.0f, 255.0f) + 0.5f);
    }
  }
  return value;
}

namespace {
// One axis of a resize: for each target index either the source range [first, last) to
// take the maximum of, or (when growing) two source indexes and the weight of the second.
struct AxisStep {
  int first;
  int last;
  float weight;
};
std::vector<AxisStep> AxisSteps(int offset, int source, int target) {
  std::vector<AxisStep> steps(target);
  for (int t = 0; t < target; ++t) {
    if (target <= source) {
      const int first = int(qint64(t) * source / target);
      const int last = std::max(first + 1, int((qint64(t + 1) * source + target - 1) / target));
      steps[t] = {offset + first, offset + std::min(last, source), 0.0f};
    } else {
      const double s = std::clamp((t + 0.5) * source / target - 0.5, 0.0, double(source - 1));
      const int first = int(s);
      const int second = std::min(first + 1, source - 1);
      steps[t] = {offset + first, offset + second, float(s - first)};
    }
  }
  return steps;
}
}  // namespace

Plane ResizeDarkness(const Plane& source, QRect crop, int width, int height) {
  crop = crop.intersected(QRect(0, 0, source.width, source.height));
  if (crop.isEmpty() || width <= 0 || height <= 0) return Plane(std::max(width, 0), std::max(height, 0));
  const bool shrinkX = width <= crop.width(), shrinkY = height <= crop.height();
  const std::vector<AxisStep> xs = AxisSteps(crop.x(), crop.width(), width);
  const std::vector<AxisStep> ys = AxisSteps(crop.y(), crop.height(), height);

  Plane across(width, crop.height());
  for (int y = 0; y < crop.height(); ++y) {
    const uint8_t* in = source.row(crop.y() + y);
    uint8_t* out = across.row(y);
    for (int x = 0; x < width; ++x) {
      const AxisStep& s = xs[x];
      if (shrinkX) {
        out[x] = *std::max_element(in + s.first, in + s.last);
      } else {
        out[x] = uint8_t(in[s.first] + (in[s.last] - in[s.first]) * s.weight + 0.5f);
      }
    }
  }
  Plane result(width, height);
  for (int y = 0; y < height; ++y) {
    const AxisStep& s = ys[y];
    uint8_t* out = result.row(y);
    if (shrinkY) {
      std::copy_n(across.row(s.first - crop.y()), width, out);
      for (int r = s.first + 1; r < s.last; ++r) {
        const uint8_t* in = across.row(r - crop.y());
        for (int x = 0; x < width; ++x) out[x] = std::max(out[x], in[x]);
      }
    } else {
      const uint8_t* a = across.row(s.first - crop.y());
      const uint8_t* b = across.row(s.last - crop.y());
      for (int x = 0; x < width; ++x) out[x] = uint8_t(a[x] + (b[x] - a[x]) * s.weight + 0.5f);
    }
  }
  return result;
}

InkLevels FindInkLevels(const Plane& darkness) {
  std::array<qint64, 256> histogram{};
  for (uint8_t v : darkness.data) ++histogram[v];
  const qint64 total = qint64(darkness.data.size());
  // How dark the paper itself gets (JPEG noise, texture): most of a page is paper.
  qint64 seen = 0;
  int noise = 0;
  while (noise < 255 && (seen += histogram[noise]) < total * 9 / 10) ++noise;
  // The darkness that the darkest half percent of the page reaches: on a line drawing, the
  // lines' own darkness, however faint or blurred they came.
  seen = 0;
  int level = 255;
  while (level > 0 && (seen += histogram[level]) < std::max<qint64>(1, total / 200)) --level;
  noise = std::max(noise, 4);
  InkLevels levels;
  levels.strong = uint8_t(std::clamp(int(level * 0.55), std::max(40, 3 * noise), 115));
  levels.weak = uint8_t(std::max(2 * noise, levels.strong / 2));
  return levels;
}

}  // namespace pinxel
