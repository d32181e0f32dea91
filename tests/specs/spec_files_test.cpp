/*
 * Checks how the specification files are read into SpecFiles, defaulted when missing and written
 * back. The fixture writer makes the input files, and the expected bytes are rebuilt here with
 * Pattern and cut out with Slice, so records are compared by position and not only through their
 * accessors. The later tests cover the questions that choose the folder on opening and the targets
 * on closing. Type and grade indexes count from 0 here, while the names shown to the user count
 * from 1.
 */
#include <gtest/gtest.h>

#include "platform/files.h"
#include "specs/spec_files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

namespace sl = spec_layout;

// Gives bytes from 1 to 251, so copied data cannot pass for a zero default. As 7 and 251 share no
// factor, 251 neighbouring bytes all differ and a shifted copy shows up. With seed 3, byte 0 is 4,
// byte 1 is 11 and byte 36 is (252 + 3) % 251 + 1 = 5. Size and seed must match what the fixture
// writer used.
Bytes Pattern(std::size_t size, int seed) {
  Bytes b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>((i * 7 + seed) % 251 + 1);
  return b;
}

// Copies n bytes without a bounds check; the caller keeps p + n inside the buffer.
Bytes Slice(const std::uint8_t* p, std::size_t n) { return Bytes(p, p + n); }

TEST(SpecFiles, TypeRecordIsReadWhereTheCalculationReadsIt) {
  test::TempDir dir;
  test::RunFixtureWriter({"specs-type", dir.path()});
  TSpecTypeRec t;
  ASSERT_TRUE(ReadSpecTypeFile(dir.path(), t));
  EXPECT_EQ(t.ConcreteTypeName(0), "C0");
  EXPECT_EQ(t.ConcreteTypeName(100), "C100");
  for (int f : {1, 2, 50, 100}) {
    for (int p = 0; p < 9; ++p) {
      // The value carries its own position: part 3 on floor 50 holds 3050, so a swapped index or
      // wrong stride is seen at once.
      EXPECT_EQ(t.ConcreteType(p, f), 1000 * p + f);
      EXPECT_EQ(t.SpecType(p, f), (p + f) % 5);
    }
    // Slabs' default concrete kinds at 3504 + 4f; mat slabs' spec types at 6304 + 4f.
    EXPECT_EQ(t.GetAt<std::int32_t>(3504 + 4 * f), t.ConcreteType(TSpecTypeRec::kSlab, f));
    EXPECT_EQ(t.GetAt<std::int32_t>(6304 + 4 * f), t.SpecType(TSpecTypeRec::kMatSlab, f));
  }
  // Parts run from 0 to 8 and floors start at 1; an index outside that throws and does not read a
  // neighbouring field.
  EXPECT_THROW(t.SpecType(9, 1), std::out_of_range);
  EXPECT_THROW(t.SpecType(0, 0), std::out_of_range);

  // Through a load and a save unchanged, the reserved byte included.
  SpecFiles data;
  LoadShiyoFiles(dir.path(), data);
  test::TempDir out;
  SaveShiyoFiles(out.path(), data);
  EXPECT_EQ(test::ReadBytes(out / "ShiyoTypeNew.mrn"), test::ReadBytes(dir / "ShiyoTypeNew.mrn"));
}

TEST(SpecFiles, RecordsOfAKindAndGradeSitAtTheirBlockOffsets) {
  SpecFiles data;
  TSpecWallRec wall;
  wall.SetAt<std::int32_t>(TSpecWallRec::kWeldFrom, 7);
  data.SetSpec(4, sl::kWall, wall);
  // The wall's record begins at byte 520 of a type's 600-byte block.
  EXPECT_EQ(data.specs[4].GetAt<std::int32_t>(520), 7);
  EXPECT_EQ(data.Spec<TSpecWallRec>(4, sl::kWall), wall);
  TSpecGirderRec girder;
  girder.SetStrAt(TSpecGirderRec::kLapJoint, kLenTextCap, "40d");
  data.SetGrade(9, 2, sl::kGirder, girder);
  data.SetGradeName(9, 2, sl::kGirder, "SD345");
  // The girder entry starts at 332 in the 708-byte grade block, a 12-byte head with the name comes
  // next, and the lap joint text is at 4 in the record.
  EXPECT_EQ(data.grades[9][2].StrAt(332 + 12 + 4, 5), "40d");
  EXPECT_EQ(data.grades[9][2].StrAt(332, 10), "SD345");
  // Setting the name after the record leaves the record equal, since the name is held in the head.
  EXPECT_EQ(data.Grade<TSpecGirderRec>(9, 2, sl::kGirder), girder);
  // A record class that does not belong to the kind is refused as invalid_argument, while a type
  // index past 4 is out_of_range.
  EXPECT_THROW(data.Spec<TSpecWallRec>(0, sl::kSlab), std::invalid_argument);
  EXPECT_THROW(data.Spec<TSpecSlabRec>(5, sl::kSlab), std::out_of_range);
}

TEST(SpecFiles, EmptyFolderLoadsDefaultsAndSaveWritesEveryFileAtItsSize) {
  test::TempDir dir, out;
  SpecFiles data;
  FgHokyoArray fg{};
  LoadShiyoFiles(dir.path(), data, fg);
  for (int t = 0; t < 5; ++t) EXPECT_EQ(data.names.Name(t), "仕様" + std::to_string(t + 1));
  EXPECT_TRUE(data.type == TSpecTypeRec());
  EXPECT_TRUE(data.grades[0][0] == TSpecGradeBlockRec());
  SaveShiyoFiles(out.path(), data, fg);
  // The sizes follow from the record counts: 5 names of 21 bytes give 105, 5 types of 600 give
  // 3000, and 10 grades of 5 types of 708 give 35400. The CS and VS grade files hold 10 * 5
  // entries of 52 bytes, which is 2600.
  const std::pair<const char*, std::size_t> sizes[] = {
      {"ShiyoTypeNew.mrn", 7908}, {"ShiyoNameReg.mrn", 105},     {"Shiyo.mrn", 600},
      {"ShiyoCanti.mrn", 40},     {"ShiyoVoid.mrn", 40},         {"Shiyo2.mrn", 3000},
      {"Shiyo2Canti.mrn", 200},   {"Shiyo2Void.mrn", 200},       {"ShiyoFgHokyo.mrn", 1100},
      {"ShiyoKikaku.mrn", 35400}, {"ShiyoKikakuCanti.mrn", 2600}, {"ShiyoKikakuVoid.mrn", 2600}};
  for (auto [name, size] : sizes) EXPECT_EQ(test::ReadBytes(out / name).size(), size) << name;
}

TEST(SpecFiles, OnlyTheFirstTypeFileGivesTypeOneAndItsGradeZero) {
  test::TempDir dir;
  test::RunFixtureWriter({"specs-shiyo-only", dir.path()});
  SpecFiles data;
  FgHokyoArray fg{};
  LoadShiyoFiles(dir.path(), data, fg);
  const Bytes block = Pattern(600, 3);
  EXPECT_EQ(Slice(data.specs[0].data(), 600), block);
  for (int t = 1; t < 5; ++t) EXPECT_TRUE(data.specs[t] == TSpecBlockRec()) << t;
  // The single type file has no grade heads, so grade 0 of type 1 gets a zeroed head followed by
  // the record from the block, kind by kind.
  for (int k = 0; k < sl::kKinds; ++k) {
    const std::uint8_t* entry = data.grades[0][0].data() + sl::kGradeBlockOffset[k];
    EXPECT_EQ(Slice(entry, sl::kGradeHead), Bytes(sl::kGradeHead, 0)) << k;
    EXPECT_EQ(Slice(entry + sl::kGradeHead, sl::kRecordSize[k]),
              Slice(block.data() + sl::kBlockOffset[k], sl::kRecordSize[k]))
        << k;
  }
  EXPECT_TRUE(data.grades[0][1] == TSpecGradeBlockRec());
  EXPECT_TRUE(data.grades[1][0] == TSpecGradeBlockRec());
  // CS and VS slabs are copies of the slab.
  EXPECT_EQ(Slice(data.cantiSpecs[0].data(), 40), Slice(block.data() + 440, 40));
  EXPECT_EQ(Slice(data.voidSpecs[0].data(), 40), Slice(block.data() + 440, 40));
  // A slab's grade entry is 52 bytes at offset 512: the 12-byte head and the 40-byte record.
  EXPECT_EQ(Slice(data.cantiGrades[0][0].data(), 52), Slice(data.grades[0][0].data() + 512, 52));
}

TEST(SpecFiles, MissingCsGradesCopyTheSlabGradesHeadsIncluded) {
  test::TempDir dir;
  test::RunFixtureWriter({"specs-kikaku-no-canti", dir.path()});
  SpecFiles data;
  FgHokyoArray fg{};
  LoadShiyoFiles(dir.path(), data, fg);
  const Bytes grades = Pattern(35400, 5);
  for (int g : {0, 4, 9}) {
    for (int t : {0, 4}) {
      // Grades are the outer index and types the inner one: grade 4, type 4 is block 24 and starts
      // at 24 * 708 = 16992.
      const std::size_t block = static_cast<std::size_t>(g * 5 + t) * 708;
      EXPECT_EQ(Slice(data.grades[g][t].data(), 708), Slice(grades.data() + block, 708));
      EXPECT_EQ(Slice(data.cantiGrades[g][t].data(), 52), Slice(grades.data() + block + 512, 52));
      EXPECT_EQ(Slice(data.voidGrades[g][t].data(), 52), Slice(grades.data() + block + 512, 52));
    }
  }
  const Bytes spec2 = Pattern(3000, 9);
  // The plain CS records come from the slab in the five-type file, here type index 3 at 1800 + 440
  // = 2240.
  EXPECT_EQ(Slice(data.cantiSpecs[3].data(), 40), Slice(spec2.data() + 3 * 600 + 440, 40));
}

TEST(SpecFiles, MissingJointFileKeepsTheRecordsInMemory) {
  test::TempDir dir, out;
  FgHokyoArray fg{};
  // Offset 8 is the third float, DepthBound(2). 1.25 has an exact binary form, so it can be
  // compared for equality after the round trip.
  fg[2].SetAt<float>(8, 1.25f);
  SpecFiles data;
  LoadShiyoFiles(dir.path(), data, fg);
  EXPECT_EQ(fg[2].DepthBound(2), 1.25f);
  SaveShiyoFiles(out.path(), data, fg);
  FgHokyoArray back{};
  ASSERT_TRUE(ReadFgHokyoFile(out / "ShiyoFgHokyo.mrn", back));
  EXPECT_EQ(back[2].DepthBound(2), 1.25f);
}

TEST(SpecFiles, FolderQuestionAtOpening) {
  test::TempDir work, shared;
  std::string caption;
  {
    test::ScopedDialogs dialogs;  // no file: no question
    EXPECT_EQ(ChooseShiyoFolder(work.path(), shared.path(), "現場A", &caption), shared.path());
    EXPECT_EQ(caption, "( 共有 )");
  }
  // Zero bytes of the right length are enough, because the question depends on the file being
  // there.
  test::WriteBytes(work / "ShiyoTypeNew.mrn", Bytes(7908, 0));
  const std::string question =
      "仕様データは( 現場A )用のデータを呼び込みますか？\r\n     [いいえ]の場合は共有データを呼び込みます...";
  for (auto [answer, folder, suffix] :
       {std::tuple{DialogResult::Yes, work.path(), std::string("( 現場A )")},
        std::tuple{DialogResult::No, shared.path(), std::string("( 共有 )")}}) {
    test::ScopedDialogs dialogs;
    dialogs->Expect(answer, question);
    EXPECT_EQ(ChooseShiyoFolder(work.path(), shared.path(), "現場A", &caption), folder);
    EXPECT_EQ(caption, suffix);
  }
}

TEST(SpecFiles, ClosingQuestionsDecideWhereTheDataGo) {
  const std::string q1 = "この仕様データを( 現場A )のデータと同じ場所に保存しますか？";
  const std::string q2 = "この仕様データを共有データとして保存しますか？";
  SpecFiles data;
  data.type.SetConcreteTypeName(0, "Fc21");
  struct Case {
    DialogResult a1, a2;
    bool work, shared;
  } cases[] = {{DialogResult::No, DialogResult::No, false, false},
               {DialogResult::Yes, DialogResult::Yes, true, true},
               {DialogResult::No, DialogResult::Yes, false, true}};
  // The two answers act independently: No to the project still lets Yes write the shared data. A
  // different file is probed in each folder, and when both were written their grade files have to
  // agree.
  for (const Case& c : cases) {
    test::TempDir work, shared;
    test::ScopedDialogs dialogs;
    dialogs->Expect(c.a1, q1).Expect(c.a2, q2);
    SaveShiyoOnClose(work.path(), shared.path(), "現場A", data);
    EXPECT_EQ(files::FileExists(work / "ShiyoTypeNew.mrn"), c.work);
    EXPECT_EQ(files::FileExists(shared / "ShiyoKikaku.mrn"), c.shared);
    if (c.work && c.shared) {
      EXPECT_EQ(test::ReadBytes(work / "ShiyoKikaku.mrn"), test::ReadBytes(shared / "ShiyoKikaku.mrn"));
    }
  }
}

}  // namespace
}  // namespace mirn
