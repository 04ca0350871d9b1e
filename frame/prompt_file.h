// User-facing texts by number from the prompt file nb_prmpt.txt in the
// install folder (the LISP variable nbkat, ending with a separator). Line N
// is prompt N.
#pragma once

namespace nb {

// The text of prompt number, or "" when it cannot be had (with a message).
// The text lives in one module-wide buffer that the next call overwrites.
const char* readPrompt(int number);

}  // namespace nb
