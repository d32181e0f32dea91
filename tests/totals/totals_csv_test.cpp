/*
 * Checks the text, file names and dialog messages of the CSV files written from a totals model. A
 * fixture test opens a named data folder, adjusts the orders or settings and queues the dialogs it
 * expects before it calls the writer, because the messages come up during that call. Where a whole
 * file is compared as one string, the column order, trailing commas and CRLF line ends are part of
 * the check. The last two tests need no folder and call the field, formula, memo and number
 * helpers directly.
 */
#include "totals/totals_csv.h"

#include <gtest/gtest.h>

#include "core/number_format.h"
#include "totals_output_support.h"

using namespace mirn;
using namespace mirn::totals;

namespace {

using TotalsCsvTest = test::TotalsOutputTest;

TEST_F(TotalsCsvTest, SummaryFileAsInTheExample) {
  Open("sum");
  dialogs_->Expect(DialogResult::Ok, "総括表.csvを作成しました。");
  settings_.SummaryTitle = kDefaultSummaryTitle;
  // -1 marks an unused slot, so after the fill the table lists nothing but the two items set next.
  M().Orders.ItemOrder.fill(-1);
  M().Orders.ItemOrder[0] = 0;
  M().Orders.ItemOrder[1] = 1;
  WriteSummaryCsv(M(), settings_);
  // Two listed items give three rows, because the gravel item is split into 基礎地業 and 土間地業. A floor
  // without a quantity leaves an empty cell, not 0.00. The file name carries the A邸 prefix, but
  // the message does not.
  EXPECT_EQ(FileText("A邸総括表.csv"),
            "A邸　総　括　表\r\n"
            "項目,合計,単位,ｷｿ階,B1F\r\n"
            "根切,150.00,m3,100.00,50.00\r\n"
            "基礎地業,12.50,m3,12.50,\r\n"
            "土間地業,3.00,m3,,3.00\r\n"
            "\r\n");
}

TEST_F(TotalsCsvTest, ByPartFileAsInTheExampleAndWithoutArea) {
  Open("part");
  M().Orders.PartOrder.fill(-1);
  M().Orders.PartOrder[1] = 1;
  M().Orders.PartOrder[2] = 2;
  dialogs_->Expect(DialogResult::Ok, "部位別集計表.csvを作成しました。");
  WritePartTableCsv(M(), settings_);
  // The total row is 80.00 + 20.00 = 100.00, and the ratios fit an area of 100: 100.00 / 100 =
  // 1.00 and 5.00 / 100 = 0.05.
  EXPECT_EQ(FileText("B邸部位別集計表.csv"),
            "部位別集計表\r\n"
            "部位,根切(m3),均しコンクリート(m3)\r\n"
            "計,100.00,5.00\r\n"
            "比率(/建築面積),1.00,0.05\r\n"
            "基礎,80.00,5.00\r\n"
            "梁,20.00,\r\n"
            "\r\n");
  // An empty area field: no ratios, and "0" is left in the field.
  settings_.BuildingArea.clear();
  dialogs_->Expect(DialogResult::Ok, "部位別集計表.csvを作成しました。");
  WritePartTableCsv(M(), settings_);
  EXPECT_EQ(settings_.BuildingArea, "0");
  // Without an area the ratio line keeps its label but has no cells, not even commas.
  EXPECT_NE(FileText("B邸部位別集計表.csv").find("計,100.00,5.00\r\n比率(/建築面積)\r\n基礎"), std::string::npos);
  // Only parts the table lists count: with 梁 unlisted, 根切 totals 80.
  M().Orders.PartOrder[2] = -1;
  // Moving the 2 from entry 2 to entry 3 does not bring 梁 back, so its 20.00 leaves the total.
  M().Orders.PartOrder[3] = 2;
  dialogs_->Expect(DialogResult::Ok, "部位別集計表.csvを作成しました。");
  WritePartTableCsv(M(), settings_);
  EXPECT_NE(FileText("B邸部位別集計表.csv").find("計,80.00,5.00\r\n"), std::string::npos);
  // No listed part with quantities: no file, no message.
  files::DeleteFile(File("B邸部位別集計表.csv"));
  // The file of the previous write is deleted first, otherwise the check below would find that
  // one. Changing this entry to 9 takes 基礎 out as well.
  M().Orders.PartOrder[1] = 9;
  WritePartTableCsv(M(), settings_);
  EXPECT_FALSE(files::FileExists(File("B邸部位別集計表.csv")));
}

TEST_F(TotalsCsvTest, ItemFilesWithQuotingZeroTotalsAndBadNames) {
  Open("items");
  // Leftover files are planted for two items that get no output in this run. They must be gone
  // afterwards, so skipping an item also removes its old file.
  test::WriteBytes(File("ゼロ.csv"), Bytes{'o', 'l', 'd'});
  test::WriteBytes(File("根切.csv"), Bytes{'o', 'l', 'd'});
  dialogs_->Expect(DialogResult::Ok, "「x/y.csv」はファイル名に使えないため、書き込みませんでした。");
  dialogs_->Expect(DialogResult::Ok, "全項目（結果値がゼロでない項目）のcsvファイルを作成しました。");
  settings_.AllItemsOutput = true;
  WriteItemCsvFiles(M(), settings_);
  // The split lines add up to the item's total: 1.50 + 2.25 = 3.75. Rows whose name starts with
  // (土間) go to the second one.
  EXPECT_EQ(FileText("地業.csv"),
            "地業,3.75,m3\r\n"
            "(基礎),1.50,m3\r\n"
            "(土間),2.25,m3\r\n"
            "ｷｿ階,1.50,B1F,2.25,\r\n"
            "No,名称,階,計算式,倍数,数量,メモ\r\n"
            "1,F1,ｷｿ階,2.000x3.000x0.050,1,1.50,#3 abc(MirnKT)x,\r\n"
            "2,(土間)S1,B1F,3x1.5x0.5,1,2.25,,\r\n"
            "\r\n");
  // Rows keep the three decimals of their results, while the sums above them show two: 6.000 +
  // 1.500 = 7.50.
  EXPECT_EQ(FileText("外構.csv"),
            "外構,7.50,m2\r\n"
            "ｷｿ階,6.00,B1F,1.50,\r\n"
            "No,名称,階,計算式,倍数,数量,メモ\r\n"
            "1,A,ｷｿ階,2x3,1,6.000,メモ,\r\n"
            "2,B,B1F,1.5,2x1,1.500,,\r\n"
            "\r\n");
  // The comma forces quotes in the text, but the file name takes the item name unquoted.
  EXPECT_EQ(FileText("a,b.csv"),
            "\"a,b\",1.00,m\r\n"
            "B2F,1.00,\r\n"
            "No,名称,階,計算式,倍数,数量,メモ\r\n"
            "1,C,B2F,1,1,1.000,x,\r\n"
            "\r\n");
  EXPECT_FALSE(files::FileExists(File("ゼロ.csv")));
  EXPECT_FALSE(files::FileExists(File("根切.csv")));
  // The slash in x/y must not be taken as a path, which would leave a folder x behind.
  EXPECT_FALSE(files::Exists(File("x")));
  // Rows with an empty Result are left as they are.
  EXPECT_EQ(M().DetailLists[1][2].Result(), "");
}

TEST_F(TotalsCsvTest, ShownItemOnlyAndAFileThatCannotBeWritten) {
  Open("items");
  settings_.AllItemsOutput = false;
  M().SelectedItem = 10;  // ゼロ: nothing written, nothing said
  WriteItemCsvFiles(M(), settings_);
  EXPECT_FALSE(files::FileExists(File("ゼロ.csv")));
  M().SelectedItem = 7;
  dialogs_->Expect(DialogResult::Ok, "外構.csvを作成しました。");
  WriteItemCsvFiles(M(), settings_);
  EXPECT_TRUE(files::FileExists(File("外構.csv")));
  EXPECT_FALSE(files::FileExists(File("地業.csv")));

  // A folder that already has the file's name makes the write fail.
  ASSERT_TRUE(files::CreateFolder(File("地業.csv")));
  settings_.AllItemsOutput = true;
  dialogs_->Expect(DialogResult::Ok, "「地業.csv」を書き込めません。");
  dialogs_->Expect(DialogResult::Ok, "「x/y.csv」はファイル名に使えないため、書き込みませんでした。");
  dialogs_->Expect(DialogResult::Ok, "全項目（結果値がゼロでない項目）のcsvファイルを作成しました。");
  // Deleted so that finding it again proves that the run went on after the failure.
  files::DeleteFile(File("外構.csv"));
  WriteItemCsvFiles(M(), settings_);
  EXPECT_TRUE(files::FileExists(File("外構.csv")));
  EXPECT_TRUE(files::FileExists(File("a,b.csv")));
}

TEST_F(TotalsCsvTest, SideBySideFile) {
  Open("side");
  dialogs_->Expect(DialogResult::Ok, "根切地業均しｺﾝ.csvを作成しました。");
  WriteExcaGravelBlindingCsv(M());
  // The heading sums come from the rows below: excavation 9 + 2 + 100 + 5 = 116, footing gravel
  // 0.30 + 1.00 = 1.30, blinding 0.30 + 0.50 = 0.80.
  EXPECT_EQ(FileText("根切地業均しｺﾝ.csv"),
            "[土 工 積 算]\r\n"
            "番号,名称,階,形状,根切  116.00m3,,,,,基礎地業  1.30m3   土間地業  0.90m3,,,,,均ｺﾝｸﾘｰﾄ  0.80m3\r\n"
            ",,,,横,縦,深さ,ｶｼｮ,数量,横,縦,厚,ｶｼｮ,数量,横,縦,厚,ｶｼｮ,数量,\r\n"
            "1, F1,ｷｿ階,,2.000,3.000,1.500,1,9.000,2.000,3.000,0.050,1,0.30,2.000,3.000,0.050,1,0.30\r\n"
            "2, F2,ｷｿ階,異形,0.00,1.0,2.0,2,2.000,(10.0-1.0),2.0,0.050,1,0.90,,,,,\r\n"
            "3, 総掘,B1F,,0.00,0.00,0.00,1,100.000,,,,,,,,,,\r\n"
            "4,その他,,,,,,,5.00,,,,,1.00,,,,,0.50\r\n");
}

TEST_F(TotalsCsvTest, SideBySideFileWithoutMarkedRows) {
  Open("side-none");
  dialogs_->Expect(DialogResult::Ok, "根切地業均しｺﾝ.csvを作成しました。");
  WriteExcaGravelBlindingCsv(M());
  // With no marked rows everything falls into その他, which then takes number 1.
  EXPECT_EQ(FileText("根切地業均しｺﾝ.csv"),
            "[土 工 積 算]\r\n"
            "番号,名称,階,形状,根切  5.00m3,,,,,基礎地業  1.00m3   土間地業  0.00m3,,,,,均ｺﾝｸﾘｰﾄ  0.00m3\r\n"
            ",,,,横,縦,深さ,ｶｼｮ,数量,横,縦,厚,ｶｼｮ,数量,横,縦,厚,ｶｼｮ,数量,\r\n"
            "1,その他,,,,,,,5.00,,,,,1.00,,,,,0.00\r\n");
}

TEST(TotalsCsvFieldsTest, QuotedOnlyWhenNeeded) {
  // A comma, quote or line break needs quoting; a space or an empty field does not. Inner quotes
  // are doubled.
  EXPECT_EQ(CsvLine({"a", "b c", "", "x,y", "say \"hi\"", "l1\r\nl2"}),
            "a,b c,,\"x,y\",\"say \"\"hi\"\"\",\"l1\r\nl2\"");
}

TEST(TotalsTextRulesTest, FactorsStarsAndCuts) {
  struct Case {
    const char* formula;
    const char *a, *b, *c;
  };
  // Two factors fill b and c and leave a empty, a lone number fills nothing, and a third factor
  // keeps any further stars.
  const Case cases[] = {{"2.000*3.000*1.500", "2.000", "3.000", "1.500"},
                        {"1.0*2.0", "", "1.0", "2.0"},
                        {"100.000", "", "", ""},
                        {"1*2*3*4", "1", "2", "3*4"}};
  for (const auto& c : cases) {
    Factors f = SplitFormula(c.formula);
    EXPECT_EQ(f.a, c.a) << c.formula;
    EXPECT_EQ(f.b, c.b) << c.formula;
    EXPECT_EQ(f.c, c.c) << c.formula;
  }
  EXPECT_EQ(ReplaceStarsWithX("2.000*3.000*1.500"), "2.000x3.000x1.500");
  EXPECT_EQ(ReplaceStarsWithX(""), "");
  EXPECT_EQ(CutAtCharacter("均しコンクリート", 8), "均しコン");
  // With wide characters counted as two, F and three of them make 7, so 深 straddles the limit of 8
  // and is kept whole.
  EXPECT_EQ(CutAtCharacter("F根切り深さ", 8), "F根切り深");
  EXPECT_EQ(CutAtCharacter("ABC", 8), "ABC");
  // Only the leading mark is removed; the same text further on stays.
  EXPECT_EQ(MemoWithoutMark("(MirnKT)#1 (MirnKT)"), "#1 (MirnKT)");
  // N(p, d): grouped thousands and "." whatever the locale.
  EXPECT_EQ(FormatNumber(12345.6L, 10, 3), "12,345.600");
  EXPECT_EQ(FormatNumber(-1234567.125L, 10, 2), "-1,234,567.13");
  EXPECT_EQ(FormatNumber(0.0L, 10, 2), "0.00");
  // Grouping follows rounding, so a value that rounds up to 1000 still gets its comma.
  EXPECT_EQ(FormatNumber(999.9996L, 9, 3), "1,000.000");
  // Eleven integer digits exceed the precision of 10, which switches to scientific form with ten
  // significant digits.
  EXPECT_EQ(FormatNumber(12345678901.0L, 10, 2), "1.234567890E+10");
}

}  // namespace
