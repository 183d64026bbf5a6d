#include "import/SvgGuard.h"

#include "import/ImportFail.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <vector>
#include <zlib.h>

namespace pinxel {

namespace {

bool IsGzip(const QByteArray& bytes) { return bytes.size() >= 2 && uchar(bytes[0]) == 0x1f && uchar(bytes[1]) == 0x8b; }

// Inflates a gzip stream, stopping as soon as more than `cap` bytes would come out.
QByteArray InflateCapped(const QByteArray& gzip, qint64 cap, const QString& name) {
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
    FailImport(ImportProblem::Damaged, QStringLiteral("Soubor %1 nejde rozbalit.").arg(Quoted(name)));
  struct End {
    z_stream* s;
    ~End() { inflateEnd(s); }
  } end{&stream};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.constData()));
  stream.avail_in = uInt(gzip.size());
  QByteArray out;
  char chunk[64 * 1024];
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END)
      FailImport(ImportProblem::Damaged,
                 QStringLiteral("Soubor %1 je poškozený nebo stažený jen zčásti.").arg(Quoted(name)));
    const qint64 produced = qint64(sizeof chunk - stream.avail_out);
    if (out.size() + produced > cap)
      FailImport(ImportProblem::TooLarge, QStringLiteral("Obrázek %1 je příliš velký (po rozbalení víc než %2 MB).")
                                              .arg(Quoted(name))
                                              .arg(cap / (1024 * 1024)));
    out.append(chunk, produced);
    if (status == Z_OK && produced == 0 && stream.avail_in == 0)
      FailImport(ImportProblem::Damaged,
                 QStringLiteral("Soubor %1 je poškozený nebo stažený jen zčásti.").arg(Quoted(name)));
  }
  return out;
}

QStringView HrefOf(const QXmlStreamAttributes& attributes) {
  for (const QXmlStreamAttribute& attribute : attributes)
    if (attribute.name() == QLatin1String("href")) return attribute.value();
  return {};
}

// An embedded raster image: its bytes re-encoded as the one form Qt's renderer decodes
// (so what is drawn is what was checked), and its pixel count from its header. Empty when
// the reference is anything else.
struct Embedded {
  QString href;
  qint64 pixels = 0;
};
Embedded EmbeddedRaster(QStringView href) {
  href = href.trimmed();
  if (!href.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) return {};
  const qsizetype comma = href.indexOf(u',');
  if (comma < 0 || !href.left(comma).contains(QLatin1String(";base64"), Qt::CaseInsensitive)) return {};
  QByteArray bytes = QByteArray::fromBase64(href.mid(comma + 1).toLatin1());
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QByteArray format = reader.format().toLower();
  static const QList<QByteArray> raster = {"png", "jpeg", "jpg", "gif", "bmp", "webp"};
  if (!raster.contains(format)) return {};
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return {};
  buffer.close();
  return {
      QStringLiteral("data:image/%1;base64,%2").arg(QString::fromLatin1(format), QString::fromLatin1(bytes.toBase64())),
      qint64(size.width()) * size.height()};
}

struct Node {
  std::vector<int> children;
  QString reference;  // the id a <use> draws, or a gradient or pattern takes its stops from
  int stops = 0;
};

class Checker {
public:
  Checker(const SvgLimits& limits, const QString& name) : m_limits(limits), m_name(name) {}

  QByteArray Rewrite(const QByteArray& text) {
    QXmlStreamReader reader(text);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    std::vector<int> open;
    int skipping = 0;  // depth inside a dropped element
    qint64 embeddedPixels = 0;
    while (!reader.atEnd()) {
      switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
          if (skipping > 0) {
            ++skipping;
            break;
          }
          if (qint64(m_nodes.size()) >= m_limits.maxElements || int(open.size()) >= m_limits.maxDepth) TooComplex();
          const QStringView element = reader.name();
          QXmlStreamAttributes attributes = reader.attributes();
          const QStringView href = HrefOf(attributes);
          QString keptHref;
          if (element == QLatin1String("image")) {
            Embedded embedded = EmbeddedRaster(href);
            if (embedded.href.isEmpty()) {
              skipping = 1;
              break;
            }
            embeddedPixels += embedded.pixels;
            if (embeddedPixels > m_limits.maxEmbeddedPixels)
              FailImport(ImportProblem::TooLarge,
                         QStringLiteral("Obrázek %1 je příliš velký: obrázky v něm mají dohromady víc než %2 "
                                        "milionů bodů.")
                             .arg(Quoted(m_name))
                             .arg(m_limits.maxEmbeddedPixels / 1'000'000));
            keptHref = embedded.href;
          } else if (element == QLatin1String("use")) {
            if (!href.startsWith(u'#')) {
              skipping = 1;
              break;
            }
            keptHref = href.toString();
          } else if (href.startsWith(u'#')) {
            keptHref = href.toString();  // a gradient's stops from another, a text's path
          }
          const int index = int(m_nodes.size());
          m_nodes.push_back({});
          if (!open.empty()) {
            Node& parent = m_nodes[size_t(open.back())];
            parent.children.push_back(index);
            if (element == QLatin1String("stop") && ++parent.stops > m_limits.maxStopsPerGradient) TooComplex();
          } else if (element != QLatin1String("svg")) {
            FailImport(ImportProblem::NotAnImage,
                       QStringLiteral("Soubor %1 není obrázek, který Pinxel umí přečíst.").arg(Quoted(m_name)));
          } else {
            m_roots.push_back(index);
          }
          if (keptHref.startsWith(u'#')) m_nodes.back().reference = keptHref.mid(1);
          open.push_back(index);

          writer.writeStartElement(reader.qualifiedName().toString());
          for (const QXmlStreamNamespaceDeclaration& declaration : reader.namespaceDeclarations())
            writer.writeAttribute(declaration.prefix().isEmpty()
                                      ? QStringLiteral("xmlns")
                                      : QStringLiteral("xmlns:") + declaration.prefix().toString(),
                                  declaration.namespaceUri().toString());
          for (const QXmlStreamAttribute& attribute : attributes) {
            if (attribute.name() == QLatin1String("id")) m_ids.insert(attribute.value().toString(), index);
            if (attribute.name() == QLatin1String("href") && !keptHref.isEmpty())
              writer.writeAttribute(attribute.qualifiedName().toString(), keptHref);
            else if (attribute.name() != QLatin1String("href"))
              writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
          }
          break;
        }
        case QXmlStreamReader::EndElement:
          if (skipping > 0) {
            --skipping;
          } else {
            writer.writeEndElement();
            open.pop_back();
          }
          break;
        case QXmlStreamReader::Characters:
          if (skipping > 0) break;
          if (reader.isCDATA())
            writer.writeCDATA(reader.text().toString());
          else
            writer.writeCharacters(reader.text().toString());
          break;
        default:  // the declaration, DTD, comments and processing instructions (a style sheet
                  // file) are left out; entities are expanded by the reader
          break;
      }
    }
    if (reader.hasError()) {
      if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        FailImport(ImportProblem::Damaged,
                   QStringLiteral("Soubor %1 je poškozený nebo stažený jen zčásti.").arg(Quoted(m_name)));
      FailImport(ImportProblem::NotAnImage, QStringLiteral("Soubor %1 není obrázek.").arg(Quoted(m_name)));
    }
    m_cost.assign(m_nodes.size(), -1);
    qint64 drawn = 0;
    for (const int root : m_roots) drawn += DrawnElements(root, 0);
    if (drawn > m_limits.maxDrawnElements) TooComplex();
    return out;
  }

private:
  [[noreturn]] void TooComplex() const {
    FailImport(ImportProblem::TooComplex,
               QStringLiteral("Obrázek %1 je příliš složitý, nešel by nakreslit.").arg(Quoted(m_name)));
  }

  // The elements drawn for node `index` with every reference expanded (saturating past the
  // limit); `depth` counts nesting and reference hops, so a chain of them is bounded too.
  qint64 DrawnElements(int index, int depth) {
    if (depth > m_limits.maxDepth) TooComplex();
    qint64& cost = m_cost[size_t(index)];
    if (cost == -2) TooComplex();  // a <use> drawing one of its own ancestors
    if (cost >= 0) return cost;
    cost = -2;
    qint64 total = 1;
    const Node& node = m_nodes[size_t(index)];
    for (const int child : node.children)
      total = std::min(total + DrawnElements(child, depth + 1), m_limits.maxDrawnElements + 1);
    // Every element the id may name counts: the renderer takes one of them (which one is its
    // own choice), so a harmless decoy of the same id, or one whose id is in another
    // namespace, cannot hide a bomb or a cycle behind it.
    for (auto target = m_ids.constFind(node.reference);
         !node.reference.isEmpty() && target != m_ids.constEnd() && target.key() == node.reference; ++target)
      total = std::min(total + DrawnElements(*target, depth + 1), m_limits.maxDrawnElements + 1);
    m_cost[size_t(index)] = total;
    return total;
  }

  const SvgLimits& m_limits;
  const QString& m_name;
  std::vector<Node> m_nodes;
  std::vector<int> m_roots;
  std::vector<qint64> m_cost;      // -1 not yet counted, -2 being counted
  QMultiHash<QString, int> m_ids;  // every element of each id (any namespace's id, xml:id too)
};

}  // namespace

QByteArray GuardSvg(const QByteArray& bytes, const QString& name, const SvgLimits& limits) {
  const auto tooLarge = [&] {
    FailImport(
        ImportProblem::TooLarge,
        QStringLiteral("Obrázek %1 je příliš velký (víc než %2 MB).").arg(Quoted(name)).arg(limits.maxBytes >> 20));
  };
  if (bytes.size() > limits.maxBytes) tooLarge();
  const QByteArray text = IsGzip(bytes) ? InflateCapped(bytes, limits.maxBytes, name) : bytes;
  return Checker(limits, name).Rewrite(text);
}

}  // namespace pinxel
