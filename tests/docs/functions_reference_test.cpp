// docs/functions.md against the module: a section for every function of
// the table, every text it quotes as printed found in the code or the
// prompt file, prompt numbers that name the right line, and result lengths
// that are what the functions give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/host_session.h"
#include "tests/support/install_folder.h"

namespace {

namespace fs = std::filesystem;
using nbtest::Build;
using nbtest::HostSession;

const fs::path kSource = NB_SOURCE_DIR;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string& reference() {
  static const std::string text = readFile(kSource / "docs" / "functions.md");
  return text;
}

// The prose of the reference: code spans and blocks are LISP or names, not
// texts the system prints.
std::string prose(const std::string& markdown) {
  std::string out;
  bool inBlock = false;
  std::istringstream lines(markdown);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("```", 0) == 0) {
      inBlock = !inBlock;
      continue;
    }
    if (inBlock) continue;
    out += std::regex_replace(line, std::regex("`[^`]*`"), "") + "\n";
  }
  return out;
}

std::string collapseSpaces(const std::string& text) {
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

// The quoted texts of the prose, each as one line.
std::vector<std::string> quotedTexts() {
  std::vector<std::string> texts;
  const std::string text = prose(reference());
  std::regex quoted("\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted);
       it != std::sregex_iterator(); ++it)
    texts.push_back(collapseSpaces((*it)[1].str()));
  return texts;
}

// Every string literal of the C++ files under folder, escapes read and
// literals that follow each other joined, as the compiler joins them.
void collectLiterals(const fs::path& folder, std::vector<std::string>& literals) {
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string code = readFile(e.path());
    std::string joined;
    bool joining = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
      char c = code[i];
      if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
        i = code.find('\n', i);
        if (i == std::string::npos) break;
        continue;
      }
      if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
        i = code.find("*/", i + 2);
        if (i == std::string::npos) break;
        ++i;
        continue;
      }
      if (c == '\'') {  // a character literal, skipped whole
        for (++i; i < code.size() && code[i] != '\''; ++i)
          if (code[i] == '\\') ++i;
        continue;
      }
      if (c == '"') {
        for (++i; i < code.size() && code[i] != '"'; ++i) {
          if (code[i] != '\\' || i + 1 == code.size()) {
            joined += code[i];
            continue;
          }
          char escaped = code[++i];
          joined += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        }
        joining = true;
        continue;
      }
      if (std::isspace(static_cast<unsigned char>(c))) continue;
      if (joining) literals.push_back(joined);
      joined.clear();
      joining = false;
    }
    if (joining) literals.push_back(joined);
  }
}

const std::vector<std::string>& codeTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> literals;
    // The module's folders, and the host's for its own prompts.
    for (const char* folder :
         {"frame", "calc", "picking", "solid", "seamcut", "placement", "insertface", "emulator"})
      collectLiterals(kSource / folder, literals);
    for (std::string& literal : literals) literal = collapseSpaces(literal);
    return literals;
  }();
  return texts;
}

std::vector<std::string> promptLines() {
  std::vector<std::string> lines;
  std::istringstream in(readFile(kSource / "examples" / "install" / "nb_prmpt.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// code -> name, from the one list of the module's functions.
std::map<int, std::string> functionTable() {
  std::map<int, std::string> table;
  const std::string def = readFile(kSource / "frame" / "functions.def");
  std::regex entry(R"(^NB_FUNCTION\(\s*(\d+)\s*,\s*(\w+))");
  std::istringstream lines(def);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line))
    if (std::regex_search(line, m, entry)) table[std::stoi(m[1])] = m[2];
  return table;
}

// The text of the section whose heading names function.
std::string sectionOf(const std::string& function) {
  std::istringstream lines(reference());
  std::string line, section;
  bool in = false;
  const std::regex heading("^## .*\\b" + function + "\\b.*$");
  while (std::getline(lines, line)) {
    if (line.rfind("## ", 0) == 0) in = std::regex_match(line, heading);
    if (in) section += line + "\n";
  }
  return section;
}

TEST(FunctionsReference, HasASectionAndATableRowForEveryFunction) {
  const std::map<int, std::string> table = functionTable();
  ASSERT_EQ(table.size(), 15u) << "functions.def not read";
  std::map<int, std::string> rows;
  std::regex row(R"(\|\s*(\d+)\s*\|\s*\[`(nb_\w+)`\])");
  const std::string& text = reference();
  for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator();
       ++it)
    rows[std::stoi((*it)[1])] = (*it)[2];
  EXPECT_EQ(rows, table) << "the table at the top follows functions.def";
  for (const auto& [code, name] : table)
    EXPECT_FALSE(sectionOf(name).empty()) << "no section for " << name;
}

// Links to files (the example scripts and their transcripts) lead to files
// that are there, and every function's section names a script that runs it.
TEST(FunctionsReference, LinksLeadToFilesAndEachFunctionHasARun) {
  const std::string& text = reference();
  std::regex link(R"(\]\((\.\./[^)#]+)\))");
  int links = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator();
       ++it, ++links)
    EXPECT_TRUE(fs::exists(kSource / "docs" / (*it)[1].str())) << (*it)[1];
  EXPECT_GT(links, 0);
  for (const auto& [code, name] : functionTable())
    EXPECT_NE(sectionOf(name).find("](../examples/"), std::string::npos) << name << " has no run";
}

TEST(FunctionsReference, EveryQuotedTextIsOneTheSystemPrints) {
  const std::vector<std::string> texts = quotedTexts();
  ASSERT_GT(texts.size(), 50u) << "quoted texts not read";
  std::vector<std::string> prompts = promptLines();
  const std::set<std::string> promptSet(prompts.begin(), prompts.end());
  for (const std::string& text : texts) {
    bool found = promptSet.count(text) > 0;
    for (const std::string& literal : codeTexts())
      if (!found && literal.find(text) != std::string::npos) found = true;
    EXPECT_TRUE(found) << "\"" << text << "\" is in neither the code nor the prompt file";
  }
}

TEST(FunctionsReference, PromptNumbersNameTheirLine) {
  const std::vector<std::string> prompts = promptLines();
  const std::string text = collapseSpaces(prose(reference()));
  std::regex cited("prompt (\\d+) \"([^\"]+)\"");
  int checked = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), cited);
       it != std::sregex_iterator(); ++it, ++checked) {
    const std::size_t number = std::stoul((*it)[1]);
    ASSERT_GE(number, 1u);
    ASSERT_LE(number, prompts.size()) << "prompt " << number;
    EXPECT_EQ(prompts[number - 1], (*it)[2].str()) << "prompt " << number;
  }
  EXPECT_GT(checked, 10);
}

// The example prompt file carries real texts only on the lines the module
// reads: each of them is cited.
TEST(FunctionsReference, CitesEveryPromptTheModuleReads) {
  const std::vector<std::string> prompts = promptLines();
  const std::string text = collapseSpaces(prose(reference()));
  const std::regex placeholder(R"(Toolbox prompt \d+\.)");
  int real = 0;
  for (std::size_t i = 0; i < prompts.size(); ++i) {
    if (prompts[i].empty() || std::regex_match(prompts[i], placeholder)) continue;
    ++real;
    EXPECT_NE(text.find("prompt " + std::to_string(i + 1) + " \""), std::string::npos)
        << "prompt " << i + 1 << " (" << prompts[i] << ") is not cited";
  }
  EXPECT_GT(real, 10);
}

// The lengths the reference gives ("N items in nb_arx14, the first M in
// nb_arx13") are those of a real call in each build.
struct ResultLength {
  const char* function;
  const char* drawing;
  const char* call;
};

void PrintTo(const ResultLength& c, std::ostream* out) {
  *out << c.function;
}

class ResultLengths : public ::testing::TestWithParam<ResultLength> {};

TEST_P(ResultLengths, AreTheFunctionsOwn) {
  const ResultLength& c = GetParam();
  std::smatch m;
  const std::string section = collapseSpaces(sectionOf(c.function));
  ASSERT_TRUE(std::regex_search(
      section, m, std::regex(R"((\d+) items in `nb_arx14`, the first (\d+) in `nb_arx13`)")))
      << c.function;
  const std::map<Build, int> stated = {{Build::kR14, std::stoi(m[1])},
                                       {Build::kR13, std::stoi(m[2])}};
  // The numbered rows or items of the section run to the newer build's count.
  int highest = 0;
  std::regex item(R"((?:^|\n)(?:\| |)(\d+)(?:\.| \|) )");
  const std::string raw = sectionOf(c.function);
  for (auto it = std::sregex_iterator(raw.begin(), raw.end(), item); it != std::sregex_iterator();
       ++it)
    highest = std::max(highest, std::stoi((*it)[1]));
  EXPECT_EQ(highest, stated.at(Build::kR14)) << c.function;

  for (Build build : {Build::kR14, Build::kR13}) {
    HostSession host(build);
    nbtest::InstallFolder folder(host.session(), "reference");
    host.eval(c.drawing);
    EXPECT_EQ(host.prin1("(length " + std::string(c.call) + ")"), std::to_string(stated.at(build)))
        << c.function << " " << nbtest::buildName(build) << "\n"
        << host.printed();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Functions, ResultLengths,
    ::testing::Values(
        ResultLength{"nb_arx_select_placement", "(command \"_.BOX\" '(0 0 0) '(100 50 3))",
                     "(progn (queue-answers \"50,0,3\" \"0,25,3\" \"90,20,0\" \"\" \"\")"
                     " (nb_arx_select_placement))"},
        ResultLength{"nb_arx_select_insert_face", "(command \"_.BOX\" '(0 0 0) '(10 20 5))",
                     "(progn (queue-answers \"\")"
                     " (nb_arx_select_insert_face 3 nil nil '(8.0 0.0 5.0)))"}),
    [](const ::testing::TestParamInfo<ResultLength>& test) {
      return std::string(test.param.function);
    });

}  // namespace
