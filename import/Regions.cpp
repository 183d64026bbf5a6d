/*
 * Builds and refines region maps (one int label per pixel) from an 8-bit Lab image. SegmentGraph
 * makes the first labels: it sorts pixel-pair edges by colour difference and joins them with a
 * union-find. MergeRegions then joins neighbouring regions cheapest first, using summed Lab
 * colours and per-neighbour boundary strength. SmoothBoundaries, OpenRegions, AbsorbSmallRegions
 * and JoinRegionsOnMask reshape the result. The merging passes share DisjointSets and end in
 * Compact, which renumbers the sets' roots 0..n-1. Passes that can split or empty a label need
 * Relabel afterwards.
 */
#include "import/Regions.h"

#include "import/NearestFill.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <queue>
#include <unordered_map>
#include <vector>

#include <opencv2/imgproc.hpp>

namespace pinxel {

namespace {
// Union-find over 0..count-1 with no ranks. Callers choose the direction of each join themselves:
// by size, or by the smaller index in Relabel.
class DisjointSets {
public:
  explicit DisjointSets(int count) : m_parent(size_t(count)) { std::iota(m_parent.begin(), m_parent.end(), 0); }
  int Find(int i) {
    while (m_parent[size_t(i)] != i) {
      // Path halving: each node visited is pointed at its grandparent, so later Finds on the same
      // chain are shorter.
      m_parent[size_t(i)] = m_parent[size_t(m_parent[size_t(i)])];
      i = m_parent[size_t(i)];
    }
    return i;
  }
  // Callers pass two roots from Find; nothing here checks it.
  void Attach(int child, int root) { m_parent[size_t(child)] = root; }

private:
  std::vector<int> m_parent;
};

// Labels numbered 0..n-1 in order of first appearance; gives n.
int Compact(cv::Mat& labels, DisjointSets& sets, int count) {
  std::vector<int> number(size_t(count), -1);
  int next = 0;
  for (int y = 0; y < labels.rows; ++y) {
    auto* row = labels.ptr<int>(y);
    for (int x = 0; x < labels.cols; ++x) {
      int& n = number[size_t(sets.Find(row[x]))];
      if (n < 0) n = next++;
      row[x] = n;
    }
  }
  return next;
}

// Sums over a region's pixels, not means. Distance divides by area, so it needs regions of at
// least one pixel.
struct Colour {
  double area = 0, l = 0, a = 0, b = 0;
  void Add(const Colour& other) {
    area += other.area;
    l += other.l;
    a += other.a;
    b += other.b;
  }
};

std::vector<Colour> Colours(const cv::Mat& labels, int count, const cv::Mat& lab) {
  auto colours = std::vector<Colour>(size_t(count));
  for (int y = 0; y < labels.rows; ++y) {
    const int* row = labels.ptr<int>(y);
    const auto* pixel = lab.ptr<cv::Vec3b>(y);
    for (int x = 0; x < labels.cols; ++x) {
      Colour& c = colours[size_t(row[x])];
      ++c.area;
      c.l += pixel[x][0];
      c.a += pixel[x][1];
      c.b += pixel[x][2];
    }
  }
  return colours;
}

// Delta E of two regions' mean colours (8-bit Lab stores L as 0..255).
double Distance(const Colour& p, const Colour& q) {
  // The L difference is scaled to 0..100 (51 steps become 20). The a and b channels are both
  // offset alike in 8-bit Lab, so their differences stand as they are.
  const double dl = (p.l / p.area - q.l / q.area) * (100.0 / 255), da = p.a / p.area - q.a / q.area,
               db = p.b / p.area - q.b / q.area;
  return std::sqrt(dl * dl + da * da + db * db);
}

// length counts adjacent pixel pairs across the boundary and edge sums their strengths, so edge /
// length is the mean strength.
struct Boundary {
  double length = 0, edge = 0;
  void Add(const Boundary& other) {
    length += other.length;
    edge += other.edge;
  }
};

using Neighbours = std::vector<std::unordered_map<int, Boundary>>;

// Calls visit(p, q, i, j) for each pair of 4-neighbouring pixels with different labels p, q
// at pixel offsets i, j.
template <class Visit>
void ForBoundaryPairs(const cv::Mat& labels, Visit visit) {
  for (int y = 0; y < labels.rows; ++y) {
    const int* row = labels.ptr<int>(y);
    // No row below the last one, so vertical pairs stop there.
    const int* below = y + 1 < labels.rows ? labels.ptr<int>(y + 1) : nullptr;
    for (int x = 0; x < labels.cols; ++x) {
      // Each adjacent pair is visited once, from its left or upper pixel.
      if (x + 1 < labels.cols && row[x] != row[x + 1]) visit(row[x], row[x + 1], x, y, x + 1, y);
      if (below && row[x] != below[x]) visit(row[x], below[x], x, y, x, y + 1);
    }
  }
}

Neighbours FindNeighbours(const cv::Mat& labels, int count, const cv::Mat& edge) {
  auto neighbours = Neighbours(size_t(count));
  ForBoundaryPairs(labels, [&](int p, int q, int x0, int y0, int x1, int y1) {
    // The stronger of the two pixels counts. An empty edge map gives 0, so then only colour
    // matters downstream.
    const double strength = edge.empty() ? 0 : std::max(edge.at<float>(y0, x0), edge.at<float>(y1, x1));
    // Recorded both ways, so either region's map lists the shared boundary.
    neighbours[size_t(p)][q].Add({1, strength});
    neighbours[size_t(q)][p].Add({1, strength});
  });
  return neighbours;
}
}  // namespace

int SegmentGraph(const cv::Mat& lab, double scale, int minSize, cv::Mat& labels, double contrast,
                 const KeepRule& keep) {
  const int width = lab.cols, height = lab.rows, count = width * height;
  // Edges to the right, down, down-right and down-left neighbour, as pixel * 4 + direction,
  // sorted by their colour difference with a counting sort of the difference in quarters.
  constexpr int kLevels = 4 * 448;
  const int offsets[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
  // kLevels marks an edge that leaves the image; such edges are left out of order. A real weight
  // is 4 × contrast × distance, capped at kLevels - 1. Example: a distance of 10 at contrast 1
  // gives 40, which reads back as 10.0. At contrast 1, the largest 8-bit Lab distance (about
  // 441.7) stays below 448.
  std::vector<uint16_t> weight(size_t(count) * 4, uint16_t(kLevels));
  // Shifted up by one, so after the prefix sum histogram[w] is the first slot for weight w.
  std::vector<uint32_t> histogram(kLevels + 2, 0);
  for (int y = 0; y < height; ++y) {
    const auto* row = lab.ptr<cv::Vec3b>(y);
    for (int x = 0; x < width; ++x) {
      for (int d = 0; d < 4; ++d) {
        const int nx = x + offsets[d][0], ny = y + offsets[d][1];
        // Only the down-left offset can give nx < 0, and ny is never negative.
        if (nx < 0 || nx >= width || ny >= height) continue;
        const cv::Vec3b& other = lab.ptr<cv::Vec3b>(ny)[nx];
        const int dl = row[x][0] - other[0], da = row[x][1] - other[1], db = row[x][2] - other[2];
        const auto w =
            uint16_t(std::min(kLevels - 1, int(4 * contrast * std::sqrt(double(dl * dl + da * da + db * db)))));
        weight[size_t(y * width + x) * 4 + size_t(d)] = w;
        ++histogram[w + 1];
      }
    }
  }
  for (int i = 1; i <= kLevels; ++i) histogram[size_t(i)] += histogram[size_t(i - 1)];
  // After the sum, histogram[kLevels] holds the number of real edges.
  std::vector<uint32_t> order(histogram[kLevels]);
  for (size_t e = 0; e < weight.size(); ++e)
    if (weight[e] < kLevels) order[histogram[weight[e]]++] = uint32_t(e);

  DisjointSets sets(count);
  std::vector<int> size(size_t(count), 1);
  // A region's limit is its largest inner weight plus scale / size. A lone pixel has no inner
  // weight, so it starts at scale.
  auto limit = std::vector<float>(size_t(count), float(scale));
  const auto ends = [&](uint32_t e) {
    const int pixel = int(e / 4), d = int(e % 4);
    const int x = pixel % width, y = pixel / width;
    return std::pair(pixel, (y + offsets[d][1]) * width + x + offsets[d][0]);
  };
  for (uint32_t e : order) {
    const auto [p, q] = ends(e);
    int a = sets.Find(p), b = sets.Find(q);
    const float w = weight[e] / 4.0f;
    // Joins only when the edge is within both regions' limits.
    if (a == b || w > limit[size_t(a)] || w > limit[size_t(b)]) continue;
    // The larger region stays root, which keeps Find chains short.
    if (size[size_t(a)] < size[size_t(b)]) std::swap(a, b);
    sets.Attach(b, a);
    size[size_t(a)] += size[size_t(b)];
    // Edges come in ascending order, so w is the largest edge inside the merged region. Example:
    // scale 300, size 100, w 5 gives a limit of 8.
    limit[size_t(a)] = w + float(scale / size[size_t(a)]);
  }
  // A region that a child could not hit joins the neighbour it differs least from, unless its
  // edge there is strong and it is large enough to keep (a flower's centre, an eye): then
  // AbsorbSmallRegions decides by its whole boundary.
  const float strongWeight = keep.strength > 0 ? float(keep.strength) : float(kLevels);
  // Ascending again, so each small region joins across its weakest edge first.
  for (uint32_t e : order) {
    const auto [p, q] = ends(e);
    int a = sets.Find(p), b = sets.Find(q);
    if (a == b || (size[size_t(a)] >= minSize && size[size_t(b)] >= minSize)) continue;
    if (weight[e] / 4.0f >= strongWeight && std::min(size[size_t(a)], size[size_t(b)]) >= keep.area) continue;
    if (size[size_t(a)] < size[size_t(b)]) std::swap(a, b);
    sets.Attach(b, a);
    size[size_t(a)] += size[size_t(b)];
  }
  labels.create(height, width, CV_32S);
  // Each pixel starts as its own index, so Compact maps it straight to its set's number.
  for (int i = 0; i < count; ++i) labels.ptr<int>(0)[i] = i;
  return Compact(labels, sets, count);
}

int MergeRegions(cv::Mat& labels, int count, const cv::Mat& lab, const cv::Mat& edge, const MergeRules& rules) {
  std::vector<Colour> colours = Colours(labels, count, lab);
  Neighbours neighbours = FindNeighbours(labels, count, edge);
  std::vector<int> version(size_t(count), 0);
  // The versions are those of a and b when pushed. A later merge of either makes the candidate
  // stale.
  struct Candidate {
    double cost;
    int a, b, versionA, versionB;
    bool operator>(const Candidate& other) const { return cost > other.cost; }
  };
  // Min-heap: the cheapest candidate comes out first.
  std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> queue;
  const auto consider = [&](int a, int b) {
    const Boundary& shared = neighbours[size_t(a)][b];
    const double strength = shared.edge / shared.length;
    // The cost is under 1 when the colours are close or the edge is weak, and the edge is below
    // strongEdge. Example with the defaults: distance 6 gives 0.5 and strength 9 gives 1.5, so the
    // min is 0.5. Then 9/8 = 1.125 wins the max, and such a pair merges only while more than
    // `most` regions remain.
    const double cost = std::max(
        std::min(Distance(colours[size_t(a)], colours[size_t(b)]) / rules.colourDistance, strength / rules.weakEdge),
        strength / rules.strongEdge);
    queue.push({cost, a, b, version[size_t(a)], version[size_t(b)]});
  };
  // a < b pushes each pair once.
  for (int a = 0; a < count; ++a)
    for (const auto& [b, shared] : neighbours[size_t(a)])
      if (a < b) consider(a, b);

  DisjointSets sets(count);
  int alive = count;
  const double largest = rules.largest * double(labels.total());
  // Never merges below `fewest` regions.
  while (!queue.empty() && alive > rules.fewest) {
    const Candidate top = queue.top();
    queue.pop();
    if (top.versionA != version[size_t(top.a)] || top.versionB != version[size_t(top.b)]) continue;
    // Every cost left is at least top's, so once it reaches 1 with `most` or fewer regions,
    // nothing cheaper remains.
    if (top.cost >= 1 && alive <= rules.most) break;
    int a = top.a, b = top.b;
    // A pair that would grow too large is dropped. It comes back only if a later merge of a or b
    // pushes it again.
    if (colours[size_t(a)].area + colours[size_t(b)].area > largest) continue;
    if (colours[size_t(a)].area < colours[size_t(b)].area) std::swap(a, b);
    sets.Attach(b, a);
    --alive;
    colours[size_t(a)].Add(colours[size_t(b)]);
    version[size_t(b)] = -1;  // gone: no candidate matches it again
    // Invalidates a's older candidates, which priced its old colour and boundary.
    ++version[size_t(a)];
    // Moves b's boundaries onto a, adding to any boundary a already shares with the same
    // neighbour, and points each neighbour at a instead of b.
    for (const auto& [n, shared] : neighbours[size_t(b)]) {
      if (n == a) continue;
      neighbours[size_t(a)][n].Add(shared);
      auto& ofN = neighbours[size_t(n)];
      ofN.erase(b);
      ofN[a].Add(shared);
    }
    neighbours[size_t(a)].erase(b);
    neighbours[size_t(b)].clear();
    // Re-prices every pair of the merged region.
    for (const auto& [n, shared] : neighbours[size_t(a)]) consider(a, n);
  }
  return Compact(labels, sets, count);
}

cv::Mat SharpBoundaries(const cv::Mat& labels, int count, const cv::Mat& edge, double strength) {
  const Neighbours neighbours = FindNeighbours(labels, count, edge);
  cv::Mat sharp(labels.size(), CV_8U, cv::Scalar(0));
  ForBoundaryPairs(labels, [&](int p, int q, int x0, int y0, int x1, int y1) {
    // Every pair that ForBoundaryPairs gives is present, since both walks use the same labels.
    const Boundary& shared = neighbours[size_t(p)].at(q);
    // Both pixels are marked when the pair's mean edge strength reaches `strength`.
    if (shared.edge >= strength * shared.length) sharp.at<uint8_t>(y0, x0) = sharp.at<uint8_t>(y1, x1) = 255;
  });
  return sharp;
}

void SmoothBoundaries(cv::Mat& labels, int radius, int rounds, const cv::Mat& pinned) {
  const int width = labels.cols, height = labels.rows;
  const int window = (2 * radius + 1) * (2 * radius + 1);
  // Distinct labels in the window with their counts. A window holds at most `window` distinct
  // labels.
  auto seen = std::vector<int>(size_t(window)), votes = std::vector<int>(size_t(window));
  for (int round = 0; round < rounds; ++round) {
    // Each round reads the old labels and writes a copy, so changes within a round do not feed
    // each other.
    cv::Mat out = labels.clone();
    for (int y = 0; y < height; ++y) {
      const int* row = labels.ptr<int>(y);
      for (int x = 0; x < width; ++x) {
        const int own = row[x];
        // A pixel whose four neighbours share its label never changes.
        const bool inside = (x == 0 || row[x - 1] == own) && (x + 1 == width || row[x + 1] == own) &&
                            (y == 0 || labels.ptr<int>(y - 1)[x] == own) &&
                            (y + 1 == height || labels.ptr<int>(y + 1)[x] == own);
        if (inside || (!pinned.empty() && pinned.ptr<uint8_t>(y)[x])) continue;
        int kinds = 0;
        for (int v = std::max(0, y - radius); v <= std::min(height - 1, y + radius); ++v) {
          const int* other = labels.ptr<int>(v);
          for (int u = std::max(0, x - radius); u <= std::min(width - 1, x + radius); ++u) {
            int k = 0;
            while (k < kinds && seen[size_t(k)] != other[u]) ++k;
            if (k == kinds) {
              seen[size_t(kinds)] = other[u];
              votes[size_t(kinds++)] = 0;
            }
            ++votes[size_t(k)];
          }
        }
        // The first label to reach the top count wins a tie.
        int best = 0;
        for (int k = 1; k < kinds; ++k)
          if (votes[size_t(k)] > votes[size_t(best)]) best = k;
        int ownVotes = 0;
        for (int k = 0; k < kinds; ++k)
          if (seen[size_t(k)] == own) ownVotes = votes[size_t(k)];
        // A strictly larger count is needed, so a tie with the pixel's own label keeps it.
        if (votes[size_t(best)] > ownVotes) out.ptr<int>(y)[x] = seen[size_t(best)];
      }
    }
    labels = out;
  }
}

// Treats the map as one continuous array, as do the index loops below.
int Relabel(cv::Mat& labels) {
  const int width = labels.cols, count = labels.rows * labels.cols;
  DisjointSets sets(count);
  const int* all = labels.ptr<int>(0);
  const auto join = [&](int p, int q) {
    const int a = sets.Find(p), b = sets.Find(q);
    // The smaller index becomes the root.
    if (a != b) sets.Attach(std::max(a, b), std::min(a, b));
  };
  for (int i = 0; i < count; ++i) {
    if (i % width > 0 && all[i] == all[i - 1]) join(i, i - 1);
    // i >= width means the pixel has a row above it.
    if (i >= width && all[i] == all[i - width]) join(i, i - width);
  }
  cv::Mat pieces(labels.size(), CV_32S);
  for (int i = 0; i < count; ++i) pieces.ptr<int>(0)[i] = i;
  const int n = Compact(pieces, sets, count);
  labels = pieces;
  return n;
}

cv::Mat LabelBoundaries(const cv::Mat& labels) {
  cv::Mat boundary(labels.size(), CV_8U, cv::Scalar(0));
  ForBoundaryPairs(labels, [&](int, int, int x0, int y0, int x1, int y1) {
    boundary.at<uint8_t>(y0, x0) = 255;
    boundary.at<uint8_t>(y1, x1) = 255;
  });
  return boundary;
}

namespace {
// Distance of every pixel from the nearest pixel on a boundary between labels (both sides of
// it) or on the image's edge.
cv::Mat BoundaryDistance(const cv::Mat& labels) {
  // Boundary pixels and the image's edge become zeros, and distanceTransform measures each pixel's
  // distance to the nearest zero.
  cv::Mat open = LabelBoundaries(labels) == 0;
  open.row(0).setTo(0);
  open.row(open.rows - 1).setTo(0);
  open.col(0).setTo(0);
  open.col(open.cols - 1).setTo(0);
  cv::Mat distance;
  cv::distanceTransform(open, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
  return distance;
}
}  // namespace

void OpenRegions(cv::Mat& labels, double radius) {
  const cv::Mat distance = BoundaryDistance(labels);
  // Where nothing is thick enough to keep, the labels stay as they are.
  FillFromNearest<int>(labels, distance <= radius);
}

int AbsorbSmallRegions(cv::Mat& labels, int count, const cv::Mat& lab, double inset, int core, const KeepRule& keep) {
  // At most six rounds: each one absorbs, then re-measures the grown regions.
  for (int round = 0; round < 6; ++round) {
    // The image's edge counts as a boundary: the page draws a line around the picture.
    const cv::Mat distance = BoundaryDistance(labels);
    std::vector<int> inner(size_t(count), 0);
    for (int y = 0; y < labels.rows; ++y) {
      const int* row = labels.ptr<int>(y);
      const float* d = distance.ptr<float>(y);
      for (int x = 0; x < labels.cols; ++x)
        if (d[x] > inset) ++inner[size_t(row[x])];
    }
    std::vector<Colour> colours = Colours(labels, count, lab);
    const Neighbours neighbours = FindNeighbours(labels, count, keep.edge);
    const auto kept = [&](int l) {
      // A region is kept only with edge strengths given, `keep.area` pixels or more, and a mean
      // whole-boundary strength of at least `keep.strength`.
      if (keep.edge.empty() || colours[size_t(l)].area < keep.area) return false;
      Boundary whole;
      for (const auto& [n, shared] : neighbours[size_t(l)]) whole.Add(shared);
      return whole.length > 0 && whole.edge / whole.length >= keep.strength;
    };
    std::vector<int> small;
    for (int l = 0; l < count; ++l)
      if (inner[size_t(l)] < core && !kept(l)) small.push_back(l);
    // Stops when no region is small, or when every region is and none is left to absorb into.
    if (small.empty() || int(small.size()) == count) break;
    // The smallest cores go first.
    std::sort(small.begin(), small.end(), [&](int p, int q) { return inner[size_t(p)] < inner[size_t(q)]; });

    DisjointSets sets(count);
    bool merged = false;
    // A small region that has just taken in a smaller one (a dark spot its blurred rim) is
    // weighed again whole in the next round instead of going on with the rim's weak boundary.
    std::vector<uint8_t> grown(size_t(count), 0);
    for (int l : small) {
      if (grown[size_t(sets.Find(l))]) continue;
      int best = -1;
      double bestDistance = 0;
      for (const auto& [n, shared] : neighbours[size_t(l)]) {
        const int root = sets.Find(n);
        // Skips neighbours already joined into l's set this round.
        if (root == sets.Find(l)) continue;
        // colours[root] already holds what merged into it this round (see Add below), so the
        // comparison is against the grown region.
        const double d = Distance(colours[size_t(l)], colours[size_t(root)]);
        if (best < 0 || d < bestDistance) best = root, bestDistance = d;
      }
      if (best < 0) continue;
      const int own = sets.Find(l);
      sets.Attach(own, best);
      colours[size_t(best)].Add(colours[size_t(own)]);
      grown[size_t(best)] = 1;
      merged = true;
    }
    // Compact first, so that a round with no merge still returns a compact count.
    count = Compact(labels, sets, count);
    if (!merged) break;
    // Gives each 4-connected piece its own label again before the next round measures regions.
    count = Relabel(labels);
  }
  return count;
}

void JoinRegionsOnMask(cv::Mat& labels, int count, const cv::Mat& mask, double share) {
  // Sized count + 1 in both arrays; `given` is sized from area.
  std::vector<int> area(size_t(count) + 1, 0), covered(size_t(count) + 1, 0);
  for (int y = 0; y < labels.rows; ++y) {
    const int* row = labels.ptr<int>(y);
    const auto* on = mask.ptr<uint8_t>(y);
    for (int x = 0; x < labels.cols; ++x) {
      ++area[size_t(row[x])];
      covered[size_t(row[x])] += on[x] != 0;
    }
  }
  std::vector<uint8_t> given(area.size(), 0);
  // Example: share 0.6 and a region of 50 pixels with 30 on the mask: 30 ≥ 30, so it is given
  // over. An empty label is never given.
  for (size_t i = 0; i < area.size(); ++i) given[i] = area[i] > 0 && covered[i] >= share * area[i] ? 255 : 0;
  cv::Mat givenPixels(labels.size(), CV_8U);
  for (int y = 0; y < labels.rows; ++y) {
    const int* row = labels.ptr<int>(y);
    auto* out = givenPixels.ptr<uint8_t>(y);
    for (int x = 0; x < labels.cols; ++x) out[x] = given[size_t(row[x])];
  }
  // Pixels of the given regions take labels from the nearest pixels of regions not given.
  FillFromNearest<int>(labels, givenPixels);
}

}  // namespace pinxel
