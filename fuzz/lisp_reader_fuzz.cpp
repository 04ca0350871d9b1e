// The LISP reader on any text, and what the host does with what it reads:
// printing it and converting it to result buffers and back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "emulator/lisp/lisp_error.h"
#include "emulator/lisp/printer.h"
#include "emulator/lisp/reader.h"
#include "emulator/lisp/resbuf_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nbemu::lisp::Reader reader(text, -1);
  try {
    nbemu::lisp::Value form;
    for (int forms = 0; forms < 64 && reader.next(form); ++forms) {
      (void)nbemu::lisp::prin1(form);
      resbuf* chain = nbemu::lisp::argsToChain({form});
      (void)nbemu::lisp::chainToList(chain);
      nbemu::lisp::freeChain(chain);
    }
  } catch (const nbemu::lisp::LispError&) {
    // Malformed input is reported, never a crash.
  }
  return 0;
}
