// The stored names the third pass left out, each through the one check of
// names: the lower items, the floor names, the misc-kind names, the project
// name, the totals' item names, units, row names and part names, and the
// names of the totals' formula entries. Every byte that is no character, broken pairs,
// DEL, ESC, NUL and LF: the reader names the file and nothing of the
// damaged name is kept for the totals, the printouts or the dialogs.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <tuple>

#include "core/floor_table.h"
#include "core/project_header.h"
#include "core/project_settings.h"
#include "damaged/name_bytes.h"
#include "formulaitems/opt_input_copies.h"
#include "formulaitems/opt_sheet.h"
#include "platform/text.h"
#include "support/test_support.h"
#include "totals/add_files.h"
#include "totals/add_items.h"

namespace mirn::test {
namespace {

using Name = std::vector<std::uint8_t>;

// Bytes that are no CP932 character: the controls below 0x20, DEL, 0x80,
// 0xA0 and 0xFD-0xFF (the code table's own gaps), each after "N"; then
// pairs the table does not hold and a lone lead byte ending a shorter name.
std::vector<Name> DamagedNames() {
  std::vector<Name> out;
  for (int b = 0; b < 256; ++b) {
    const bool single = (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (!single && !lead) out.push_back({'N', static_cast<std::uint8_t>(b)});
  }
  for (Name pair : {Name{0x83, 0x0A}, Name{0x83, 0x0D}, Name{0x83, 0x7F}, Name{0x83, 0xFD}, Name{0x83, 0x97},
                    Name{0x88, 0x9E}, Name{0xEB, 0x40}, Name{0xFC, 0x4C}, Name{'N', 0x83}})
    out.push_back(pair);
  return out;
}

void PutName(Bytes& b, std::size_t at, const Name& name) {
  b[at] = static_cast<std::uint8_t>(name.size());
  std::copy(name.begin(), name.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

// What a reader made of a file.
struct Outcome {
  std::vector<std::string> messages;  // what it told
  std::string name;                   // the name as the result holds it ("" when left out)
};

struct NamedField {
  std::string file;
  std::size_t at;                             // the name's length byte
  std::string sound;                          // the name read from the sound file
  std::string message;                        // exactly what the reader tells of a damaged one
  std::function<Outcome(const Bytes&)> read;  // reads the file's bytes
};

Bytes Int32(std::int32_t v) {
  Bytes b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}

// "ZatsuName.mrn": three string[10], 土間雑 and two empty names.
Bytes MiscNamesFile() {
  Bytes b(33, 0);
  const std::string name = ToCp932("土間雑");
  PutName(b, 0, Name(name.begin(), name.end()));
  return b;
}

// "AddKT1.mrn" of the layout: one item 根切, total 0, unit m3.
Bytes AddItemsFile() {
  Bytes b = Int32(1);
  Bytes item(48, 0);
  const std::string nekiri = ToCp932("根切");
  PutName(item, 0, Name(nekiri.begin(), nekiri.end()));
  PutName(item, 32, Name{'m', '3'});
  b.insert(b.end(), item.begin(), item.end());
  return b;
}

// "AddKT2Detail2.mrn": one block of one row named F1 on floor 1, part 1.
Bytes DetailFile() {
  Bytes b = Int32(1);
  const Bytes rows = Int32(1);
  b.insert(b.end(), rows.begin(), rows.end());
  Bytes row(264, 0);
  PutName(row, 0, Name{'F', '1'});
  std::memcpy(row.data() + 256, Int32(1).data(), 4);
  std::memcpy(row.data() + 260, Int32(1).data(), 4);
  b.insert(b.end(), row.begin(), row.end());
  return b;
}

// "AddPartBuiName.mrn": part 1 基礎, the rest empty.
Bytes PartNamesFile() {
  Bytes b(3100, 0);
  const std::string kiso = ToCp932("基礎");
  PutName(b, 0, Name(kiso.begin(), kiso.end()));
  return b;
}

class DamagedFourthNames : public ::testing::Test {
 protected:
  void SetUp() override { CopyFiles(WrittenFixtures("project-multi"), work_.path()); }

  std::string Path(const std::string& file) const { return work_ / file; }

  // Each name this pass routes through the check, with what its reader says.
  std::vector<NamedField> Fields() {
    std::vector<NamedField> f;
    f.push_back({"RangeBelowItem.mrn", 22, "ラップル",
                 DamagedData::Message("RangeBelowItem.mrn", "下部項目 3 の名称が壊れています。"),
                 [this](const Bytes& b) {
                   WriteBytes(Path("RangeBelowItem.mrn"), b);
                   Outcome o;
                   LowerItemTables t;
                   try {
                     ReadLowerItemFile(Path("RangeBelowItem.mrn"), t);
                   } catch (const DamagedData& e) {
                     o.messages.push_back(e.what());
                   }
                   o.name = t.LowerItemNames[3];
                   return o;
                 }});
    f.push_back({"FloorName.mrn", 4 + 11, "B1F/1G", DamagedData::Message("FloorName.mrn", "階名称 2 が壊れています。"),
                 [this](const Bytes& b) {
                   WriteBytes(Path("FloorName.mrn"), b);
                   Outcome o;
                   FloorNameTable names;
                   std::int32_t count = 0;
                   BuildFloorNames(names, count, 0, 0, 0);  // entry 2 empty
                   try {
                     LoadFloorNames(names, Path("FloorName.mrn"));
                   } catch (const DamagedData& e) {
                     o.messages.push_back(e.what());
                   }
                   o.name = names[2];
                   return o;
                 }});
    f.push_back({"ZatsuName.mrn", 0, "土間雑", DamagedData::Message("ZatsuName.mrn", "雑項目 1 の名称が壊れています。"),
                 [this](const Bytes& b) {
                   WriteBytes(Path("ZatsuName.mrn"), b);
                   Outcome o;
                   MiscKindNames names;
                   try {
                     ReadMiscKindNames(Path("ZatsuName.mrn"), names);
                   } catch (const DamagedData& e) {
                     o.messages.push_back(e.what());
                   }
                   if (names.ZatsuName1 != MiscKindNames().ZatsuName1) o.name = names.ZatsuName1;  // the default stays
                   return o;
                 }});
    f.push_back({"Bukken.mrn", 0, "サンプル物件", DamagedData::Message("Bukken.mrn", "物件名が壊れています。"),
                 [this](const Bytes& b) {
                   WriteBytes(Path("Bukken.mrn"), b);
                   Outcome o;
                   TProjectHeaderRec h;
                   std::size_t size = 0;
                   EXPECT_TRUE(ReadProjectHeaderFile(Path("Bukken.mrn"), h, &size));
                   try {
                     CheckProjectHeader(h, size);
                   } catch (const DamagedData& e) {
                     o.messages.push_back(e.what());
                   }
                   o.name = h.ProjectTitle();
                   return o;
                 }});
    for (const auto& field : {std::pair<std::size_t, std::string>{4, "名称"}, {4 + 32, "単位"}}) {
      const std::size_t at = field.first;
      const std::string what = field.second;
      f.push_back({"AddKT1.mrn", at, at == 4 ? "根切" : "m3", "「AddKT1.mrn」の集計項目 1 の" + what + "が壊れているため、空にしました。",
                   [at, what](const Bytes& b) {
                     Outcome o;
                     const auto items = totals::DecodeAddItems(b, "AddKT1.mrn", &o.messages);
                     if (items.size() == 1) o.name = at == 4 ? items[0].Name() : items[0].Unit();
                     // The plan window's strict reading refuses the file.
                     try {
                       totals::DecodeAddItems(b, "AddKT1.mrn");
                       EXPECT_TRUE(o.messages.empty());
                     } catch (const DamagedData& e) {
                       EXPECT_EQ(e.what(), DamagedData::Message("AddKT1.mrn", "集計項目 1 の" + what + "が壊れています。"));
                     }
                     return o;
                   }});
    }
    f.push_back({"AddKT2Detail2.mrn", 8, "F1", "「AddKT2Detail2.mrn」の 1 番目の項目の 1 行目の名称が壊れているため、空にしました。",
                 [](const Bytes& b) {
                   Outcome o;
                   const auto blocks = totals::DecodeDetailFile(b, 1, o.messages);
                   if (blocks.size() == 1 && blocks[0].size() == 1) o.name = blocks[0][0].Name();
                   return o;
                 }});
    f.push_back({"AddPartBuiName.mrn", 0, "基礎", "「AddPartBuiName.mrn」の部位名称 1 が壊れているため、空にしました。",
                 [](const Bytes& b) {
                   Outcome o;
                   o.name = totals::DecodePartNames(b, o.messages).Name(1);
                   return o;
                 }});
    for (const auto& entry : {std::tuple<int, std::string, std::string>{1, "FootingOptNew2.mrn", "F追"},
                              {8, "StairOptNew2.mrn", "ST1"}}) {
      const int kind = std::get<0>(entry);
      const std::string file = std::get<1>(entry), sound = std::get<2>(entry);
      f.push_back({file, 8, sound, "「" + file + "」の 1 件目の名称が壊れているため、集計していません。",
                   [this, kind, file](const Bytes& b) {
                     WriteBytes(Path(file), b);
                     Outcome o;
                     const auto entries = ReadOptEntries2(work_.path(), kind, 1, &o.messages);
                     if (!entries.empty()) o.name = entries[0].Name();
                     return o;
                   }});
    }
    return f;
  }

  Bytes Sound(const std::string& file) {
    if (file == "ZatsuName.mrn") return MiscNamesFile();
    if (file == "AddKT1.mrn") return AddItemsFile();
    if (file == "AddKT2Detail2.mrn") return DetailFile();
    if (file == "AddPartBuiName.mrn") return PartNamesFile();
    return ReadBytes(WrittenFixtures("project-multi") + "/" + file);
  }

  TempDir work_;
};

TEST_F(DamagedFourthNames, EveryDamagedNameIsToldWithItsFileAndNothingOfItIsKept) {
  const auto names = DamagedNames();
  ASSERT_EQ(names.size(), 38u + 9u);
  for (const NamedField& field : Fields()) {
    SCOPED_TRACE(field.file + " at " + std::to_string(field.at));
    // The sound file: nothing told, the name read.
    const Bytes sound = Sound(field.file);
    const Outcome ok = field.read(sound);
    EXPECT_TRUE(ok.messages.empty()) << ::testing::PrintToString(ok.messages);
    EXPECT_EQ(ok.name, field.sound);
    for (const Name& name : names) {
      SCOPED_TRACE(Hex(name));
      Bytes damaged = sound;
      PutName(damaged, field.at, name);
      const Outcome o = field.read(damaged);
      EXPECT_EQ(o.messages, std::vector<std::string>{field.message});
      EXPECT_EQ(o.name, "");
    }
  }
}

// A name longer than its field: the totals' part names (string[30]) cut
// nothing silently; the lower items and floor names refuse it as the
// string-length damage.
TEST_F(DamagedFourthNames, ANameLongerThanItsFieldIsToldWithItsFile) {
  Bytes parts = PartNamesFile();
  parts[0] = 64;
  std::vector<std::string> issues;
  EXPECT_EQ(totals::DecodePartNames(parts, issues).Name(1), "");
  EXPECT_EQ(issues, std::vector<std::string>{"「AddPartBuiName.mrn」の部位名称 1 が壊れているため、空にしました。"});

  for (const auto& [file, at] : {std::pair<std::string, std::size_t>{"RangeBelowItem.mrn", 22}, {"FloorName.mrn", 15}}) {
    SCOPED_TRACE(file);
    Bytes b = Sound(file);
    b[at] = 11;
    WriteBytes(Path(file), b);
    try {
      if (file == "FloorName.mrn") {
        FloorNameTable names;
        LoadFloorNames(names, Path(file));
      } else {
        LowerItemTables t;
        ReadLowerItemFile(Path(file), t);
      }
      ADD_FAILURE() << "read";
    } catch (const DamagedData& e) {
      EXPECT_EQ(e.File(), file);
      EXPECT_NE(e.Detail().find("文字列の長さ"), std::string::npos) << e.Detail();
    }
  }
}

// The formula sheet's own entries and stair sections: a damaged name is
// emptied and named with its file, and the file is marked read damaged.
TEST_F(DamagedFourthNames, TheFormulaSheetEmptiesAndNamesADamagedName) {
  Bytes counts(44, 0);
  counts[0] = 1;  // one footing entry
  WriteBytes(Path("OptSecNumNew.mrn"), counts);
  for (const Name& name : DamagedNames()) {
    SCOPED_TRACE(Hex(name));
    Bytes entry(8200, 0);
    PutName(entry, 8, name);
    WriteBytes(Path("FootingOptNew.mrn"), entry);
    Bytes stairs = Int32(1);
    Bytes stair(604, 0);
    PutName(stair, 0, name);
    stairs.insert(stairs.end(), stair.begin(), stair.end());
    WriteBytes(Path("StepKind.mrn"), stairs);
    OptSheet sheet(work_.path());
    sheet.Kind = 1;
    EXPECT_EQ(sheet.ReadOptFiles(),
              (std::vector<std::string>{"「FootingOptNew.mrn」の 1 件目の名称が壊れているため、空にしました。",
                                        "「StepKind.mrn」の 1 件目の名称が壊れているため、空にしました。"}));
    ASSERT_EQ(sheet.Entries.size(), 1u);
    EXPECT_EQ(sheet.Entries[0].Name(), "");
    ASSERT_EQ(sheet.StairList.size(), 1u);
    EXPECT_EQ(sheet.StairList[0].Name(), "");
  }
}

// Whole names stay whole: the sample's lower items and floor names, and
// full-width and half-width names of the other fields.
TEST_F(DamagedFourthNames, SoundNamesAreReadAsTheyAre) {
  LowerItemTables t;
  ASSERT_TRUE(ReadLowerItemFile(Path("RangeBelowItem.mrn"), t));
  EXPECT_EQ(t.LowerItemNames[3], "ラップル");
  EXPECT_EQ(t.LowerItemNames[4], "防湿ｼｰﾄ");
  FloorNameTable names;
  ASSERT_TRUE(LoadFloorNames(names, Path("FloorName.mrn")));
  EXPECT_EQ(names[2], "B1F/1G");
  std::vector<std::string> issues;
  EXPECT_EQ(totals::DecodeAddItems(AddItemsFile(), "AddKT1.mrn", &issues).at(0).Unit(), "m3");
  EXPECT_EQ(totals::DecodePartNames(PartNamesFile(), issues).Name(1), "基礎");
  EXPECT_TRUE(issues.empty());
  const auto stairs = ReadOptEntries2(work_.path(), 8, 1, &issues);
  ASSERT_EQ(stairs.size(), 1u);
  EXPECT_EQ(stairs[0].Name(), "ST1");
}

}  // namespace
}  // namespace mirn::test
