/*
 * Tests for the INI text helpers and the SettingsStore built on them. ParseIniInteger turns value
 * text into an optional int, IniValue looks up a key case-insensitively within one section, and
 * IniWithValue returns the text with one key set, changing no other bytes. SettingsStore reads its
 * file afresh on every call, writes at once through those helpers, and throws a runtime_error
 * naming the file when a write is refused. Settings() is the single program-wide store in the
 * program's data folder.
 */
#include "app/settings/Folders.h"
#include "app/settings/SettingsIni.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/SettingsStore.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace pinxel {

namespace {

// Accepted forms are an optional sign, surrounding spaces, and decimal, 0x/0X hex or $ hex digits.
// Hex fills 32 bits, so "$FFFFFFFF" wraps to -1, while decimal past the int range and nine hex
// digits are rejected. For example, "-$10" is the hex value 16 negated, giving -16.
TEST(ParseIniInteger, DecimalHexAndEverythingElse) {
  // clang-format off
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"0", 0},           {"2", 2},          {" 12 ", 12},        {"-7", -7},
      {"0x1", 1},         {"0X1f", 31},      {"$1", 1},           {"$ff", 255},
      {"-$10", -16},      {"$FFFFFFFF", -1}, {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int>::min()},
      {"2147483648", {}}, {"$100000000", {}}, {"yes", {}},         {"", {}},
      {"12abc", {}},      {"0x", {}},         {"$", {}},           {"1.5", {}},
      {"٣", {}},  // a digit, but not an ASCII one
  };
  // clang-format on
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseIniInteger(QString::fromUtf8(text)), value) << text;
}

TEST(IniText, FindsValuesWithoutRegardToCaseAndOnlyInTheirSection) {
  // MIDIPort=5 under [other] must be ignored, [Main] matches MAIN whatever the case, spaces around
  // the key and value are dropped, quotes around "1" are removed, and [MAIN2] is a different
  // section.
  const QByteArray text =
      "; comment\n[other]\nMIDIPort=5\n\n[Main]\n  midiport = 3 \nnotisk=\"1\"\n[MAIN2]\nnotisk=0\n";
  EXPECT_EQ(IniValue(text, "MAIN", "MIDIPort"), QByteArray("3"));
  EXPECT_EQ(IniValue(text, "MAIN", "notisk"), QByteArray("1"));
  EXPECT_EQ(IniValue(text, "MAIN", "missing"), std::nullopt);
  EXPECT_EQ(IniValue(text, "absent", "notisk"), std::nullopt);
  EXPECT_EQ(IniValue("", "MAIN", "notisk"), std::nullopt);
}

TEST(IniText, WritingKeepsEveryOtherLine) {
  // A new file.
  EXPECT_EQ(IniWithValue("", "MAIN", "MIDIPort", "0"), "[MAIN]\nMIDIPort=0\n");
  // A new key goes to the end of its section, before the blank line that ends it.
  const QByteArray text = "; mine\n[MAIN]\nMIDIPort=1\n\n[other]\nx=y\n";
  // The new line goes after MIDIPort=1 but before the blank line, leaving the comment and [other]
  // untouched.
  EXPECT_EQ(IniWithValue(text, "MAIN", "notisk", "1"), "; mine\n[MAIN]\nMIDIPort=1\nnotisk=1\n\n[other]\nx=y\n");
  // An existing key is replaced in place; CRLF files stay CRLF.
  EXPECT_EQ(IniWithValue("[main]\r\nmidiport=4\r\nz=1\r\n", "MAIN", "MIDIPort", "2"),
            "[main]\r\nMIDIPort=2\r\nz=1\r\n");
  // A missing section is appended after a blank line; a last line without a newline is kept.
  EXPECT_EQ(IniWithValue("[other]\nx=y", "MAIN", "notisk", "0"), "[other]\nx=y\n\n[MAIN]\nnotisk=0\n");
}

// Only the line written changes: every other byte of a file that people and other programs
// have edited stays as it was.
TEST(IniText, WritingChangesOnlyTheLineItWrites) {
  // Each case has a name shown on failure, the file bytes before, and the exact bytes expected
  // afterwards.
  struct Case {
    const char* name;
    QByteArray before;
    QByteArray after;  // with MIDIPort in MAIN set to 2
  };
  const Case cases[] = {
      {"comments, unknown keys and other sections",
       "; parent's note\n[MAIN]\n# keep\nunknown = x\nMIDIPort=0\nnotisk=1\n\n[Other]\nMIDIPort=9\n",
       "; parent's note\n[MAIN]\n# keep\nunknown = x\nMIDIPort=2\nnotisk=1\n\n[Other]\nMIDIPort=9\n"},
      {"Latin-2 and UTF-8 bytes around the line",
       "; P\xf8\xedli\xb9 \xbelu\xbbou\xe8k\xfd k\xf9\xf2\n[MAIN]\nn\xe1zev=\xe8"
       "erven\xe1\nMIDIPort=1\n; \xc5\xbelut\xc3\xbd\n",
       "; P\xf8\xedli\xb9 \xbelu\xbbou\xe8k\xfd k\xf9\xf2\n[MAIN]\nn\xe1zev=\xe8"
       "erven\xe1\nMIDIPort=2\n; \xc5\xbelut\xc3\xbd\n"},
      {"CRLF line ends, a byte-order mark, no final line end", "\xEF\xBB\xBF[MAIN]\r\nnotisk=0\r\nMIDIPort=5",
       "\xEF\xBB\xBF[MAIN]\r\nnotisk=0\r\nMIDIPort=2"},
      {"mixed line ends stay mixed", "[MAIN]\nMIDIPort=5\r\nnotisk=0\n", "[MAIN]\nMIDIPort=2\r\nnotisk=0\n"},
      {"a new key ends like its neighbour", "[MAIN]\r\nnotisk=1\r\n\r\n[x]\n",
       "[MAIN]\r\nnotisk=1\r\nMIDIPort=2\r\n\r\n[x]\n"},
      {"a new key after a last line without a line end", "[MAIN]\r\nnotisk=1", "[MAIN]\r\nnotisk=1\r\nMIDIPort=2"},
      {"a new section after CRLF lines", "[x]\r\na=\xe8", "[x]\r\na=\xe8\r\n\r\n[MAIN]\r\nMIDIPort=2\r\n"},
      {"only the first of two entries", "[MAIN]\nMIDIPort=1\nMIDIPort=3\n", "[MAIN]\nMIDIPort=2\nMIDIPort=3\n"},
  };
  // Reading the result back checks that the written line is found again, including past a
  // byte-order mark and CRLF endings.
  for (const Case& c : cases) {
    EXPECT_EQ(IniWithValue(c.before, "MAIN", "MIDIPort", "2"), c.after) << c.name;
    EXPECT_EQ(IniValue(c.after, "MAIN", "MIDIPort"), QByteArray("2")) << c.name;
  }
}

// Each test gets its own temporary folder; FileContent yields empty bytes when the file does not
// exist.
class Store : public ::testing::Test {
protected:
  void SetUp() override { path = pinxel::test::MakeTempFolder("settings") + "/pinxel.ini"; }
  void WriteFile(const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  QByteArray FileContent() const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QString path;
};

// Both defaults of ReadBool come back unchanged, which shows that no value was invented. Reading
// alone must not create the file.
TEST_F(Store, NoFileGivesTheDefaultsAndIsNotCreatedByReading) {
  SettingsStore store(path);
  EXPECT_EQ(store.ReadInteger(SettingsKeys::Section, SettingsKeys::MidiPort, 0), 0);
  EXPECT_FALSE(store.ReadBool(SettingsKeys::Section, SettingsKeys::NoPrint, false));
  EXPECT_TRUE(store.ReadBool(SettingsKeys::Section, SettingsKeys::NoPrint, true));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(store.Path(), path);
}

// The store keeps no cache: each rewrite of the file between reads changes the results.
TEST_F(Store, ReadsTheFileAnewEveryTime) {
  SettingsStore store(path);
  WriteFile("[MAIN]\nMIDIPort=0x1\nnotisk=2\n");
  EXPECT_EQ(store.ReadInteger(SettingsKeys::Section, SettingsKeys::MidiPort, 0), 1);
  EXPECT_TRUE(store.ReadBool(SettingsKeys::Section, SettingsKeys::NoPrint, false));  // any non-zero value is set
  WriteFile("[MAIN]\nMIDIPort=$1\nnotisk=yes\n");
  EXPECT_EQ(store.ReadInteger(SettingsKeys::Section, SettingsKeys::MidiPort, 0), 1);
  // "yes" is not an integer, so the given default wins over any truthy reading.
  EXPECT_FALSE(store.ReadBool(SettingsKeys::Section, SettingsKeys::NoPrint, false));  // not an integer: the default
  WriteFile("\xEF\xBB\xBF[MAIN]\r\nnotisk=0\r\n");  // saved by an editor with a byte-order mark
  EXPECT_FALSE(store.ReadBool(SettingsKeys::Section, SettingsKeys::NoPrint, true));
  // MIDIPort is absent in this file, so the supplied default 4 is returned.
  EXPECT_EQ(store.ReadInteger(SettingsKeys::Section, SettingsKeys::MidiPort, 4), 4);
}

// Each write reaches the file immediately. After the file is replaced from outside, the next
// writes keep the comment and [Extra] and append MIDIPort to the end of MAIN. With no blank line
// there, it lands directly before [Extra].
TEST_F(Store, WritesAtOnceKeepingTheRestOfTheFile) {
  SettingsStore store(path);
  store.WriteInteger(SettingsKeys::Section, SettingsKeys::MidiPort, 0);
  store.WriteBool(SettingsKeys::Section, SettingsKeys::NoPrint, true);
  EXPECT_EQ(FileContent(), "[MAIN]\nMIDIPort=0\nnotisk=1\n");
  WriteFile("# parent's note\n[MAIN]\nnotisk=1\n[Extra]\nkeep=me\n");
  store.WriteBool(SettingsKeys::Section, SettingsKeys::NoPrint, false);
  store.WriteInteger(SettingsKeys::Section, SettingsKeys::MidiPort, -3);
  EXPECT_EQ(FileContent(), "# parent's note\n[MAIN]\nnotisk=0\nMIDIPort=-3\n[Extra]\nkeep=me\n");
  EXPECT_EQ(store.ReadInteger(SettingsKeys::Section, SettingsKeys::MidiPort, 0), -3);
}

// A file with CRLF endings, non-UTF-8 bytes and no final line end; the expected result is the same
// bytes with only notisk=0 turned into notisk=1.
TEST_F(Store, WritingKeepsEveryOtherByteOfTheFile) {
  const QByteArray before =
      "; Nastaven\xed programu\r\n[MAIN]\r\nnotisk=0\r\njazyk=\xe8"
      "e\xb9tina\r\n[Jin\xe9]\r\nx=1";
  WriteFile(before);
  SettingsStore store(path);
  store.WriteBool(SettingsKeys::Section, SettingsKeys::NoPrint, true);
  QByteArray expected = before;
  expected.replace("notisk=0", "notisk=1");
  EXPECT_EQ(FileContent(), expected);
  EXPECT_TRUE(store.ReadBool(SettingsKeys::Section, SettingsKeys::NoPrint, false));
}

TEST_F(Store, RefusedWriteNamesTheFile) {
  // The settings file's folder is missing, or the "file" is a folder.
  const QString folderPath = QFileInfo(path).path() + "/folder.ini";
  // A folder created at the ini path means the store cannot open that path as a file.
  QDir().mkpath(folderPath);
  for (const QString& target : {QFileInfo(path).path() + "/missing/pinxel.ini", folderPath}) {
    SettingsStore store(target);
    // Each target must throw; reaching ADD_FAILURE means the write succeeded silently.
    try {
      store.WriteBool(SettingsKeys::Section, SettingsKeys::NoPrint, true);
      ADD_FAILURE() << "expected an error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to write to " + target.toStdString());
    }
  }
}

TEST(ProgramSettings, TheOneStoreLivesInTheProgramDataFolder) {
  // Set up on first use; other tests may move XDG_DATA_HOME afterwards, so compare the form.
  const QString name = ProgramName();
  // Only the ending name/name.ini is compared. Settings() must return the same object on every
  // call, and its folder must exist once it has been set up.
  EXPECT_TRUE(Settings().Path().endsWith("/" + name + "/" + name + ".ini")) << Settings().Path().toStdString();
  EXPECT_EQ(&Settings(), &Settings());
  EXPECT_TRUE(QFileInfo(QFileInfo(Settings().Path()).path()).isDir());
}

}  // namespace

}  // namespace pinxel
