// Writes the core's case table as the native code answers it, for core-cases.mjs to hold
// the WebAssembly module to:
//   core_reference OUTDIR
// OUTDIR/cases.json lists each case (its input, arguments, values and the file of its
// pixels); OUTDIR/*.rgba hold the inputs and the resulting pixels as raw RGBA bytes.
#include "tests/core/CoreCases.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

using namespace pinxel::test;

namespace {

bool WriteBytes(const QString& path, const std::vector<uint8_t>& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

QJsonArray Numbers(const std::vector<int64_t>& values) {
  QJsonArray array;
  for (const int64_t v : values) array.append(double(v));
  return array;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(out.path())) return 1;
  const std::vector<CoreInput> inputs = CoreInputs(QStringLiteral(PINXEL_CORE_CASE_PICTURE));
  QJsonObject inputList;
  for (const CoreInput& input : inputs) {
    const QString file = QString::fromStdString("input-" + input.name + ".rgba");
    if (!WriteBytes(out.filePath(file), input.rgba)) return 1;
    inputList[QString::fromStdString(input.name)] =
        QJsonObject{{"file", file}, {"width", input.width}, {"height", input.height}};
  }
  QJsonArray cases;
  for (const CoreCase& c : CoreCaseTable()) {
    const CoreResult result = RunCoreCase(c, inputs);
    QJsonObject entry{{"name", QString::fromStdString(c.name)},
                      {"op", QString::fromStdString(c.op)},
                      {"input", QString::fromStdString(c.input)},
                      {"args", Numbers(c.args)},
                      {"values", Numbers(result.values)}};
    if (!result.rgba.empty()) {
      const QString file = QString::fromStdString("result-" + c.name + ".rgba");
      if (!WriteBytes(out.filePath(file), result.rgba)) return 1;
      entry["pixels"] = QJsonObject{{"file", file}, {"width", result.width}, {"height", result.height}};
    }
    cases.append(entry);
  }
  QFile manifest(out.filePath(QStringLiteral("cases.json")));
  if (!manifest.open(QIODevice::WriteOnly)) return 1;
  manifest.write(QJsonDocument(QJsonObject{{"inputs", inputList}, {"cases", cases}}).toJson());
  return 0;
}
