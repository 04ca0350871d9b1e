// A result-buffer chain built node by node for a caller who takes it over
// (release()); until then the builder owns it and frees it when it goes
// out of scope. Every add is 1 when done and 0 when a node could not be made
// ("\nARX: Out of memory." printed, the chain as it was).
#pragma once

#include "host/adsdefs.h"

namespace nb {

class ResultChain {
 public:
  ResultChain() = default;
  ~ResultChain();
  ResultChain(const ResultChain&) = delete;
  ResultChain& operator=(const ResultChain&) = delete;

  int addListBegin();
  int addListEnd();
  int addReal(double value);
  int addString(const char* text);
  int addPoint(const ads_point point);
  // Links chain (taken over; null adds nothing) at the end.
  void appendChain(resbuf* chain);

  resbuf* head() const { return head_; }
  // Hands the chain over; the builder is empty afterwards.
  resbuf* release();

 private:
  resbuf* addNode(short type);

  resbuf* head_ = nullptr;
  resbuf* tail_ = nullptr;
};

}  // namespace nb
