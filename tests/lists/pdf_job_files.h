#pragma once
// Printing to PDF one file per print job, and the text pdftotext finds in it.
#include <gtest/gtest.h>

#include <string>

#include "platform/printer.h"
#include "support/test_support.h"

namespace mirn::test {

// A PDF printer writing job n to <folder>/job<n>.pdf.
class JobFilesPrinter : public PdfPrinter {
 public:
  explicit JobFilesPrinter(std::string folder) : PdfPrinter("", 150), folder_(std::move(folder)) {}
  bool BeginDoc() override {
    ++jobs_;
    SetPath(JobPath(jobs_));
    return PdfPrinter::BeginDoc();
  }
  int Jobs() const { return jobs_; }
  std::string JobPath(int n) const { return folder_ + "/job" + std::to_string(n) + ".pdf"; }

 private:
  std::string folder_;
  int jobs_ = 0;
};

// The text without blanks, line ends and full-width blanks.
inline std::string WithoutBlanks(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\f') continue;
    if (s.compare(i, 3, "　") == 0) {  // full-width blank
      i += 2;
      continue;
    }
    out += s[i];
  }
  return out;
}

// The text of a PDF file (UTF-8); fails the test when pdftotext does.
inline std::string PdfText(const std::string& path) {
  std::string text;
  EXPECT_EQ(RunProcess({"pdftotext", "-enc", "UTF-8", path, "-"}, &text), 0) << path;
  return text;
}

}  // namespace mirn::test
