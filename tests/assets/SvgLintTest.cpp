// Every shipped SVG draws with the game's rasteriser as designed: no elements it cannot draw
// (they vanish or, for a clip path's shape, draw as a black blot), a readable positive size
// (the templates' scales rest on it) and balanced markup.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "SvgLint.h"
#include "engine/Assets.h"

namespace {

namespace fs = std::filesystem;

struct LintCase {
  const char* what;
  const char* svg;
  const char* problem;  // part of the expected problem line; null: no problem
};

// Leaves <svg> open on purpose: Sized() closes it, while the unclosed and cut-off fixtures build
// on it as it is.
constexpr const char* kSized = R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48">)";

class SvgLintCases : public ::testing::TestWithParam<LintCase> {};

TEST_P(SvgLintCases, FindsWhatKeepsAPictureFromDrawing) {
  const LintCase& c = GetParam();
  const auto problems = SvgLint::Problems(c.svg);
  std::string all;
  // Joined into one string, so a case passes if any of the problems matches and a failure shows
  // them all.
  for (auto& p : problems) all += p + "; ";
  if (!c.problem) {
    EXPECT_TRUE(problems.empty()) << all;
  } else {
    // A substring match: the case names only the telling part of the line, and further problems in
    // the same picture do not fail it.
    EXPECT_NE(all.find(c.problem), std::string::npos) << "got: " << all;
  }
}

std::string Sized(const std::string& body) { return std::string(kSized) + body + "</svg>"; }

// The fixtures are named constants because LintCase keeps only their c_str() pointers; a temporary
// string would be gone before the tests run. This one holds two traps that must not be reported: a
// <text> inside a comment and a '>' inside a quoted value.
const std::string kFine = Sized(
    "<!-- a <text> in a comment is no text -->"
    "<g><rect x=\"1\" y=\"1\" width=\"4\" height=\"4\" fill=\"#D9503F\"/><path d=\"M0 0 L4 4\" data-x=\"a>b\"/></g>");
const std::string kPrologue = "<?xml version=\"1.0\"?><!DOCTYPE svg>" + Sized("<circle r=\"3\"/>");
// The multi-byte character checks that text content is passed over: the scan looks only for '<', a
// byte that never occurs inside a UTF-8 sequence.
const std::string kText = Sized("<text x=\"2\">金</text>");
const std::string kClip = Sized("<clipPath id=\"c\"><rect width=\"4\" height=\"4\"/></clipPath>");
const std::string kMask = Sized("<mask id=\"m\"/>");
const std::string kFilter = Sized("<filter id=\"f\"/>");
const std::string kPattern = Sized("<pattern id=\"p\"/>");
const std::string kUse = Sized("<use href=\"#a\"/>");
const std::string kImage = Sized("<image href=\"a.png\"/>");
const std::string kForeign = Sized("<foreignObject/>");
// The stack is svg, g, rect when </g> arrives, so the scan stops there and never reaches </rect>.
const std::string kCrossed = Sized("<g><rect></g></rect>");
// Both g and svg stay open and both are reported; the case looks for g.
const std::string kUnclosed = std::string(kSized) + "<g><rect/>";
// No '>' follows the last '<', so the scan ends with the unclosed tag alone and does not list the
// open svg.
const std::string kCutTag = std::string(kSized) + "<rect x=\"1\"";
// The second root has a readable size, so its position is the only thing wrong with it.
const std::string kTwoRoots = Sized("") + "<svg width=\"1\" height=\"1\"></svg>";

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SvgLintCases,
    ::testing::Values(LintCase{"shapes, comment and a quoted '>'", kFine.c_str(), nullptr},
                      LintCase{"prologue and doctype", kPrologue.c_str(), nullptr},
                      LintCase{"text", kText.c_str(), "<text> is not drawn"},
                      LintCase{"clip path", kClip.c_str(), "<clipPath> is not drawn"},
                      LintCase{"mask", kMask.c_str(), "<mask> is not drawn"},
                      LintCase{"filter", kFilter.c_str(), "<filter> is not drawn"},
                      LintCase{"pattern", kPattern.c_str(), "<pattern> is not drawn"},
                      LintCase{"use", kUse.c_str(), "<use> is not drawn"},
                      LintCase{"image", kImage.c_str(), "<image> is not drawn"},
                      LintCase{"foreign object", kForeign.c_str(), "<foreignObject> is not drawn"},
                      LintCase{"no size", "<svg viewBox=\"0 0 4 4\"></svg>", "no positive width and height"},
                      LintCase{"zero width", "<svg width=\"0\" height=\"4\"></svg>", "no positive width and height"},
                      LintCase{"negative height", "<svg width=\"4\" height=\"-4\"></svg>",
                               "no positive width and height"},
                      LintCase{"crossed tags", kCrossed.c_str(), "</g> closes <rect>"},
                      LintCase{"element left open", kUnclosed.c_str(), "<g> is never closed"},
                      LintCase{"tag cut off", kCutTag.c_str(), "unclosed tag"},
                      LintCase{"unclosed comment", "<svg width=\"1\" height=\"1\"><!-- x</svg>", "unclosed <!--"},
                      LintCase{"second root", kTwoRoots.c_str(), "after the root element"},
                      LintCase{"other root", "<html width=\"1\" height=\"1\"></html>", "not <svg>"},
                      LintCase{"empty file", "", "no root element"}),
    [](const ::testing::TestParamInfo<LintCase>& p) {
      // GoogleTest allows only letters, digits and underscores here, so "zero width" becomes
      // "zerowidth". Descriptions must still differ once spaces and punctuation are gone, since
      // test names have to be unique.
      std::string name;
      for (const char* c = p.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

TEST(ShippedSvgTest, EveryPictureDrawsWithTheRasteriser) {
  const fs::path root = engine::Assets::Root();
  // Checked first because the directory iterator below throws when the folder does not exist.
  ASSERT_TRUE(fs::is_directory(root)) << root;
  size_t checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
    const auto text = engine::Assets::ReadFile(entry.path());
    ASSERT_TRUE(text) << entry.path();
    // ADD_FAILURE does not stop the test, so one run lists the problems of every picture; only an
    // unreadable file ends the walk early.
    for (const auto& problem : SvgLint::Problems(*text))
      ADD_FAILURE() << fs::relative(entry.path(), root).string() << ": " << problem;
    ++checked;
  }
  // The street, the customers and the panels ship well over a hundred pictures; far fewer
  // means the walk looked in the wrong place.
  EXPECT_GT(checked, 100u);
}

}  // namespace
