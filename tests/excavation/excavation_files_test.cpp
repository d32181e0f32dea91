/*
 * Checks how the files of one floor move between a folder and an ExcavationGroup. A fixture writer
 * fills a temporary folder, the loaders read it into the group, and the savers write to a second
 * folder whose bytes are compared with the first. Other cases start from stale values, missing
 * files or damaged counts and check what the group holds afterwards. An ExcaFloorContext carries
 * the folder, floor number, levels and view through all these calls.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "core/project_header.h"
#include "excavation/excavation_files.h"
#include "excavation/recording_plan_view.h"
#include "platform/files.h"
#include "platform/scripted_dialogs.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::excavation;

namespace {

// The dialog service is global and holds a bare pointer to dialogs_, so TearDown resets it before
// the members are destroyed. The callback turns a dialog problem into a test failure, which means
// a message has to be announced with Expect before the call that shows it.
class ExcavationFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogs_ = std::make_unique<ScriptedDialogs>([](const std::string& m) { ADD_FAILURE() << m; });
    SetDialogService(dialogs_.get());
    g_ = std::make_unique<ExcavationGroup>();
  }
  void TearDown() override {
    dialogs_->VerifyAllUsed();
    SetDialogService(nullptr);
  }
  // Floors count from 1, so floorNames[floor - 1] is the name of a floor: floor 2 is B1F. With one
  // basement the earthwork floors are 1 and 2. The context points to view_ of this fixture and
  // must not outlive it.
  ExcaFloorContext Floor(int floor, int basements, const std::string& folder) {
    ExcaFloorContext ctx;
    ctx.workPath = folder;
    ctx.floor = floor;
    ctx.basements = basements;
    ctx.slgl = -0.1f;
    ctx.floorLevel = 1.5f;
    ctx.floorNames = {"基礎", "B1F", "B2F"};
    ctx.view = &view_;
    return ctx;
  }
  // LoadFrameBelowFile is left out because it replaces the excavation list with the frames from
  // below and would drop the elements read here.
  void LoadFloor(const ExcaFloorContext& ctx) {
    LoadExcaFiles(*g_, ctx);
    LoadRefillFile(*g_, ctx);
    LoadMountFile(*g_, ctx);
    LoadPrtFile(*g_, ctx);
    LoadBorderFile(*g_, ctx);
  }

  test::TempDir dir_;
  std::unique_ptr<ScriptedDialogs> dialogs_;
  std::unique_ptr<ExcavationGroup> g_;
  plan::RecordingPlanView view_;
};

TEST_F(ExcavationFilesTest, FloorFixtureReadsIntoTheStore) {
  test::RunFixtureWriter({"exca-floor", dir_.path()});
  auto ctx = Floor(2, 1, dir_.path());
  LoadFloor(ctx);
  auto& g = *g_;
  EXPECT_EQ(g.YoboriIndex, 1);
  // File order footing, girder, wall, mat slab, slab on ground = 1 0 1 0 1.
  EXPECT_EQ(g.YoboriTargets[kTargetFooting], 1);
  EXPECT_EQ(g.YoboriTargets[kTargetGirder], 0);
  EXPECT_EQ(g.YoboriTargets[kTargetWall], 1);
  EXPECT_EQ(g.YoboriTargets[kTargetMatSlab], 0);
  EXPECT_EQ(g.YoboriTargets[kTargetSlab], 1);
  EXPECT_FLOAT_EQ(g.ExcaTotal, 123.5f);
  EXPECT_EQ(g.ExcaComputed, 1);
  ASSERT_EQ(g.ExcaCount, 4);
  ASSERT_EQ(g.excavation.size(), 4u);
  EXPECT_EQ(g.MassExcaCount, 2);
  const auto& f1 = g.excavation[0];
  EXPECT_EQ(f1.CPart(), kPartFooting);
  EXPECT_EQ(f1.name(), "F1");
  EXPECT_EQ(f1.ci(), 3);
  EXPECT_EQ(f1.ptnum(), 4);
  EXPECT_FLOAT_EQ(f1.x(2), 2.0f);
  EXPECT_FLOAT_EQ(f1.y(2), 2.0f);
  EXPECT_FLOAT_EQ(f1.YoboriWidth(), 0.725f);
  EXPECT_EQ(g.excavation[1].name(), "総掘#1");
  EXPECT_FLOAT_EQ(g.excavation[1].belowexcaall(1), 0.25f);
  EXPECT_EQ(g.excavation[3].atri(), -1);
  EXPECT_FLOAT_EQ(g.excavation[3].deprivedv(), 3.5f);

  EXPECT_EQ(g.CurBorder, 1);
  EXPECT_EQ(g.BorderCount[1], 4);
  EXPECT_FLOAT_EQ(g.BorderX[1][2], 30.0f);
  ASSERT_EQ(g.SectionLineCount, 5);
  EXPECT_EQ(g.SectionLines[4], 5);
  EXPECT_FLOAT_EQ(g.BorderY[1][4], 7.25f);  // slot beyond the border takes the stored float
  // Index 2 is one of the four corners and keeps its own 20.0, so the floats stored past the
  // corner count do not spill into the outline.
  EXPECT_FLOAT_EQ(g.BorderY[1][2], 20.0f);

  // Floor() passes a slgl of -0.1, so -0.35 can only come from the file; slgl is used when that
  // file is missing.
  EXPECT_FLOAT_EQ(g.CurrentGL, -0.35f);
  ASSERT_EQ(g.KutaiList.size(), 2u);
  EXPECT_EQ(g.KutaiList[1].ci(), 6);
  ASSERT_EQ(g.BodyFrameCount, 2);
  EXPECT_FLOAT_EQ(g.ExcaVolBelow[0], 12.5f);
  EXPECT_FLOAT_EQ(g.BodyAreaBelow[1], 16.0f);
  EXPECT_FLOAT_EQ(g.DepthBelow[0], 3.2f);
  EXPECT_FLOAT_EQ(g.SiteArea, 500.0f);
  EXPECT_FLOAT_EQ(g.MountHeight, 0.3f);
  ASSERT_EQ(g.MountCount, 2);
  EXPECT_FLOAT_EQ(g.MountFrames[1].areattl(), 20.0f);
  ASSERT_EQ(g.DimLineCount, 3);
  EXPECT_EQ(g.DimLines[1].status(), kDimFlagged);
  // 9999 lies far beyond the four elements, so element() of a flagged line cannot serve as an
  // index.
  EXPECT_EQ(g.DimLines[1].element(), 9999);
  EXPECT_FLOAT_EQ(g.DimLines[2].x1(), 2.5f);
  EXPECT_FLOAT_EQ(g.DimLines[1].y1(), 5.0f);
  EXPECT_EQ(g.BorderState[0], 0);
  EXPECT_EQ(g.BorderState[1], 1);

  // Boundary floor list, top floor first, current floor selected.
  EXPECT_EQ(view_.ComboBox3Items, (std::vector<std::string>{"○ B1F", "× 基礎"}));
  // The list runs downwards from floor basements + 1 = 2, so the current floor 2 is at index 0 and
  // floor 1 at index 1.
  EXPECT_EQ(view_.ComboBox3Index, 0);
  // An empty optional means that the loader did not touch the button. It is set, to false, when
  // there is no basement.
  EXPECT_FALSE(view_.Button4Enabled.has_value());
}

TEST_F(ExcavationFilesTest, EveryFileOfAFloorWritesBackByteForByte) {
  test::RunFixtureWriter({"exca-floor", dir_.path()});
  LoadFloor(Floor(2, 1, dir_.path()));
  test::TempDir out;
  auto ctx = Floor(2, 1, out.path());
  // Five saves produce the eight files compared below. Comparing bytes also catches record
  // contents that no accessor reads, and the separate folder keeps the originals intact as the
  // reference.
  ASSERT_TRUE(SaveExcaFiles(*g_, ctx));
  ASSERT_TRUE(SaveRefillFile(*g_, ctx));
  ASSERT_TRUE(SaveMountFile(*g_, ctx));
  ASSERT_TRUE(SavePrtFile(*g_, ctx));
  ASSERT_TRUE(SaveBorderFile(*g_, ctx));
  for (const char* name : {"EEExca2.mrn", "EAddData2.mrn", "EKutai2.mrn", "ERefill2.mrn", "EMount2.mrn",
                           "EPrt2.mrn", "EBorder2.mrn", "EBDState.mrn"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(test::ReadBytes(out / name), test::ReadBytes(dir_ / name));
  }
}

TEST_F(ExcavationFilesTest, FrameFilesRoundTripThroughTheCodec) {
  test::RunFixtureWriter({"exca-floor", dir_.path()});
  Bytes raw = test::ReadBytes(dir_ / "EFrameBelow2.mrn");
  auto frames = DecodeElementFile(raw, kMaxFrames);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(EncodeElementFile(frames), raw);

  // A floor's contours go to the file of the floor above.
  g_->ExcaFrameCount = 2;
  g_->excaFrame[0] = frames[0];
  g_->excaFrame[1] = frames[1];
  test::TempDir out;
  ASSERT_TRUE(SaveFrameBelowFile(*g_, Floor(1, 1, out.path())));
  EXPECT_EQ(test::ReadBytes(out / "EFrameBelow2.mrn"), raw);
}

TEST_F(ExcavationFilesTest, FramesFromBelowAreRebasedToThisFloor) {
  test::RunFixtureWriter({"exca-floor", dir_.path()});
  g_->excavation.resize(3);  // dropped by the load
  g_->CurrentGL = -0.3f;
  auto ctx = Floor(2, 1, dir_.path());
  ctx.floorLevel = 1.5f;
  // Each depth becomes stored depth - floorLevel - CurrentGL, so CurrentGL must be set before this
  // call.
  LoadFrameBelowFile(*g_, ctx);
  ASSERT_EQ(g_->excavation.size(), 2u);
  EXPECT_EQ(g_->ExcaCount, 2);
  EXPECT_EQ(g_->FrameBelowCount, 2);
  // -2.1234 - 1.5 - (-0.3) = -3.3234, kept to 0.001.
  EXPECT_FLOAT_EQ(g_->excavation[0].Cdepth(), -3.323f);
  // 0.3 - 1.5 + 0.3 = -0.9
  EXPECT_FLOAT_EQ(g_->excavation[1].Cdepth(), -0.9f);
  EXPECT_FLOAT_EQ(g_->FrameBelowDepth, 0.3f);  // stored depth of the last frame
}

TEST_F(ExcavationFilesTest, MissingFramesFromBelowAreReported) {
  g_->excavation.resize(2);
  g_->ExcaCount = 2;
  DialogExpectation plain;
  plain.text = kFrameBelowMissingMessage;
  plain.kind = DialogKind::Plain;
  dialogs_->Expect(plain);
  LoadFrameBelowFile(*g_, Floor(2, 1, dir_.path()));
  EXPECT_TRUE(g_->excavation.empty());
  EXPECT_EQ(g_->ExcaCount, 0);
  EXPECT_EQ(g_->FrameBelowCount, 0);

  // Above the earthwork floors nothing is read and nothing is said.
  LoadFrameBelowFile(*g_, Floor(3, 1, dir_.path()));
  // Floor 3 is past basements + 1 = 2. The one expected dialog is already used up, so a second
  // message would fail the test.
  EXPECT_TRUE(g_->excavation.empty());
}

TEST_F(ExcavationFilesTest, FloorWithoutFilesOpensEmpty) {
  g_->ExcaTotal = 9;
  g_->ExcaComputed = 1;
  g_->MassExcaCount = 3;
  g_->BodyFrameCount = 5;
  g_->MountCount = 2;
  g_->SiteArea = 3;
  g_->DimLineCount = 4;
  g_->BorderCount[1] = 3;
  g_->CurBorder = 0;
  auto ctx = Floor(1, 0, dir_.path());
  ctx.slgl = -0.45f;
  LoadFloor(ctx);
  EXPECT_TRUE(g_->excavation.empty());
  EXPECT_EQ(g_->ExcaTotal, 0);
  EXPECT_EQ(g_->ExcaComputed, 0);
  EXPECT_EQ(g_->MassExcaCount, 0);
  // Without a file the ground level falls back to the slgl of the context.
  EXPECT_FLOAT_EQ(g_->CurrentGL, -0.45f);
  EXPECT_EQ(g_->BodyFrameCount, 0);
  EXPECT_EQ(g_->MountCount, 0);
  EXPECT_EQ(g_->SiteArea, 0);
  EXPECT_EQ(g_->DimLineCount, 0);
  // A missing boundary file leaves the boundaries as they are.
  EXPECT_EQ(g_->BorderCount[1], 3);
  EXPECT_EQ(g_->CurBorder, 0);
  // No basement: one line, list and copy button disabled.
  EXPECT_EQ(view_.ComboBox3Items, (std::vector<std::string>{"× 基礎"}));
  EXPECT_EQ(view_.ComboBox3Enabled, false);
  EXPECT_EQ(view_.Button4Enabled, false);

  ASSERT_TRUE(SaveBorderState(*g_, ctx));
  // The state file holds one byte per earthwork floor: basements + 1 = 1.
  EXPECT_EQ(test::ReadBytes(dir_ / "EBDState.mrn").size(), 1u);
}

TEST_F(ExcavationFilesTest, ZeroTotalLeavesTheFloorUncomputed) {
  ExcaFileContents c;
  c.excaTotal = 0;
  TExcaElementRec e;
  e.set_CPart(kPartFooting);
  c.elements = {e, e};
  ASSERT_TRUE(files::WriteFileAtomic(dir_ / "EEExca1.mrn", EncodeExcaFile(c)));
  LoadExcaFiles(*g_, Floor(1, 0, dir_.path()));
  EXPECT_EQ(g_->excavation.size(), 2u);
  // The flag follows from the total and not from the presence of elements: 0 with two elements
  // stays uncomputed, while 123.5 in the floor fixture gives 1.
  EXPECT_EQ(g_->ExcaComputed, 0);
}

TEST_F(ExcavationFilesTest, TwoHundredDimensionLines) {
  test::RunFixtureWriter({"exca-prt-200", dir_.path()});
  Bytes raw = test::ReadBytes(dir_ / "EPrt1.mrn");
  // A count of 4 bytes and 200 records of 1900 bytes make 380004 bytes.
  ASSERT_EQ(raw.size(), 4u + 200u * 1900u);
  g_->DimLines[200].set_status(55);  // beyond the table: untouched
  auto ctx = Floor(1, 0, dir_.path());
  LoadPrtFile(*g_, ctx);
  ASSERT_EQ(g_->DimLineCount, 200);
  EXPECT_EQ(g_->DimLines[199].measure(), 199);
  EXPECT_FLOAT_EQ(g_->DimLines[199].x0(), 49.75f);
  EXPECT_EQ(g_->DimLines[200].status(), 55);
  test::TempDir out;
  ASSERT_TRUE(SavePrtFile(*g_, Floor(1, 0, out.path())));
  EXPECT_EQ(test::ReadBytes(out / "EPrt1.mrn"), raw);
}

struct DamagedCase {
  const char* kind;
  void (*load)(ExcavationGroup&, const ExcaFloorContext&);
};

TEST_F(ExcavationFilesTest, CountsBeyondTheTablesAreDamagedFiles) {
  const DamagedCase cases[] = {
      {"frames", LoadFrameBelowFile}, {"dimlines", LoadPrtFile},   {"border", LoadBorderFile},
      {"refill", LoadRefillFile},     {"mount", LoadMountFile},    {"sections", LoadExcaFiles},
      {"vertices", LoadExcaFiles},    {"mass", LoadExcaFiles},     {"short", LoadExcaFiles},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    test::TempDir d;
    test::RunFixtureWriter({"exca-damaged", d.path(), c.kind});
    auto g = std::make_unique<ExcavationGroup>();
    EXPECT_THROW(c.load(*g, Floor(1, 0, d.path())), DamagedData);
    // A loader may throw halfway and leave the group partly filled, but the counts must still fit
    // their tables, because loops over those tables run up to them.
    EXPECT_LE(g->BorderCount[1], kMaxBorderPoints);
    EXPECT_LE(g->DimLineCount, kMaxDimLines);
    EXPECT_LE(g->BodyFrameCount, kMaxFrames);
  }
}

TEST_F(ExcavationFilesTest, ReadersHoldTheirOwnCapacities) {
  test::RunFixtureWriter({"exca-floor", dir_.path()});
  // The totals window keeps fewer embankment frames than the plan writes.
  Bytes mount = test::ReadBytes(dir_ / "EMount2.mrn");
  // The capacity is inclusive: two frames fit a limit of 2 and are refused at a limit of 1.
  EXPECT_EQ(DecodeMountFile(mount, 2).frames.size(), 2u);
  EXPECT_THROW(DecodeMountFile(mount, 1), DamagedData);
  Bytes refill = test::ReadBytes(dir_ / "ERefill2.mrn");
  EXPECT_THROW(DecodeRefillFile(refill, 1), DamagedData);
  // The totals window reads the elements only.
  Bytes eexca = test::ReadBytes(dir_ / "EEExca2.mrn");
  Bytes head(eexca.begin(), eexca.begin() + 17 + 4 * 1900);
  // The slice is 17 + 7600 = 7617 bytes long and ends right behind the fourth element. Reading
  // only the elements accepts this, while reading the whole file misses the parts that follow.
  auto c = DecodeExcaFile(head, ExcaFileExtent::Elements);
  EXPECT_EQ(c.elements.size(), 4u);
  EXPECT_THROW(DecodeExcaFile(head, ExcaFileExtent::Whole), DamagedData);
}

TEST_F(ExcavationFilesTest, AGroundLevelBeyondTenKilometresOrNoNumberIsDamage) {
  // The limit itself is still accepted. NaN needs its own case because every ordered comparison
  // with it is false, so a plain test for greater than the limit would let it through.
  const struct {
    float gl;
    bool damaged;
  } cases[] = {{-1e30f, true}, {std::numeric_limits<float>::quiet_NaN(), true}, {10000.0f, false}, {-0.3f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gl);
    const Bytes data = EncodeAddDataFile(c.gl);
    if (c.damaged) {
      EXPECT_THROW(DecodeAddDataFile(data), DamagedData);
    } else {
      EXPECT_EQ(DecodeAddDataFile(data), c.gl);
    }
  }
}

TEST_F(ExcavationFilesTest, StoreCountsBeyondTheTablesRefuseToWrite) {
  g_->DimLineCount = kMaxDimLines + 1;
  g_->ExcaFrameCount = kMaxFrames + 1;
  g_->BorderCount[1] = kMaxBorderPoints + 1;
  auto ctx = Floor(1, 0, dir_.path());
  EXPECT_FALSE(SavePrtFile(*g_, ctx));
  EXPECT_FALSE(SaveFrameBelowFile(*g_, ctx));
  EXPECT_FALSE(SaveBorderFile(*g_, ctx));
  EXPECT_FALSE(SaveExcaFiles(*g_, ctx));
  // The counts are refused before anything is written, so a failed save does not leave a partial
  // file behind.
  EXPECT_TRUE(files::ListFiles(dir_.path()).empty());
}

TEST_F(ExcavationFilesTest, ProjectsWithMoreThanTenBasementsAreRefused) {
  EXPECT_TRUE(CheckBasementCount(10));
  dialogs_->Expect(DialogResult::Ok, kTooManyBasementsMessage);
  // Ten basements give floors 1 to 11, the highest number the state routines handle; eleven would
  // need a twelfth.
  EXPECT_FALSE(CheckBasementCount(11));
  // The state routines never go past floor 11.
  auto ctx = Floor(1, 11, dir_.path());
  EXPECT_FALSE(SaveBorderState(*g_, ctx));
  LoadBorderState(*g_, ctx);
  EXPECT_TRUE(view_.ComboBox3Items.empty());
}

TEST(ExcaFileNames, FloorNumberWithoutLeadingZeros) {
  EXPECT_EQ(FloorFileName("EEExca", 3), "EEExca3.mrn");
  EXPECT_EQ(FloorFileName("EFrameBelow", 12), "EFrameBelow12.mrn");
}

}  // namespace

namespace {

TEST(ExcaFloorContext, TakenFromTheProjectHeader) {
  mirn::TProjectHeaderRec header;
  header.Set<std::int32_t, mirn::TProjectHeaderRec::kBasements>(1);
  // The levels are 4-byte floats indexed by floor number, so floor 2 sits 8 bytes into each table.
  header.SetAt<float>(mirn::TProjectHeaderRec::kFloorLevels + 4 * 2, -3.2f);
  header.SetAt<float>(mirn::TProjectHeaderRec::kSlabLevels + 4 * 2, -0.15f);
  const std::vector<std::string> names = {"", "基礎", "B1F/1G", "1F/2G"};
  auto ctx = MakeExcaFloorContext(header, names, 2, "/w", nullptr);
  EXPECT_EQ(ctx.basements, 1);
  EXPECT_FLOAT_EQ(ctx.floorLevel, -3.2f);
  EXPECT_FLOAT_EQ(ctx.slgl, -0.15f);
  // Entry 0 of the names is skipped and basements + 1 = 2 names are kept, which moves floor 1 to
  // index 0. The name of floor 3 is dropped.
  EXPECT_EQ(ctx.floorNames, (std::vector<std::string>{"基礎", "B1F/1G"}));
}

}  // namespace
