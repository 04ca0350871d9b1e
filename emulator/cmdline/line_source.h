// Where a person's lines come from once nothing is queued: the terminal, the
// view's page, or both at once. Prompts (Input::ask) and the interactive
// command line (runInteractive) read through this one seam, so a new place
// to type from plugs in here and nowhere else.
#pragma once

#include <istream>
#include <string>

namespace nbemu {

struct TypedLine {
  enum class Kind { Text, Escape, End };
  Kind kind = Kind::End;  // End: nothing more will come (Ctrl-D, end of file)
  std::string text;

  static TypedLine ofText(std::string text) { return TypedLine{Kind::Text, std::move(text)}; }
  static TypedLine escape() { return TypedLine{Kind::Escape, ""}; }
  static TypedLine end() { return TypedLine{}; }
};

class LineSource {
 public:
  virtual ~LineSource() = default;
  // Waits for the next line. The prompt is already in the transcript; a
  // source that draws its own prompt (a line editor) is given it too.
  virtual TypedLine readLine(const std::string& prompt) = 0;
  // True when the person already saw what was typed (a terminal echoes it).
  virtual bool echoes() const { return true; }
};

// Lines of a stream, "<Esc>" for the Esc key: a plain terminal or a test's
// scripted one.
class StreamLineSource : public LineSource {
 public:
  explicit StreamLineSource(std::istream& in) : in_(in) {}
  TypedLine readLine(const std::string& prompt) override;

 private:
  std::istream& in_;
};

}  // namespace nbemu
