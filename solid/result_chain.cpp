#include "solid/result_chain.h"

#include "frame/module_heap.h"
#include "host/ads.h"

namespace nb {

ResultChain::~ResultChain() {
  if (head_) ads_relrb(head_);
}

resbuf* ResultChain::addNode(short type) {
  resbuf* node = ads_newrb(type);
  if (!node) {
    ads_printf("\nARX: Out of memory.");
    return nullptr;
  }
  if (tail_)
    tail_->rbnext = node;
  else
    head_ = node;
  tail_ = node;
  return node;
}

int ResultChain::addListBegin() {
  return addNode(RTLB) ? 1 : 0;
}

int ResultChain::addListEnd() {
  return addNode(RTLE) ? 1 : 0;
}

int ResultChain::addReal(double value) {
  resbuf* node = addNode(RTREAL);
  if (!node) return 0;
  node->resval.rreal = value;
  return 1;
}

int ResultChain::addString(const char* text) {
  // The host frees the string with the node: it comes from the host's heap.
  char* copy = heap::duplicate(text);
  if (!copy) {
    ads_printf("\nARX: Out of memory.");
    return 0;
  }
  resbuf* node = addNode(RTSTR);
  if (!node) {
    heap::release(copy);
    return 0;
  }
  node->resval.rstring = copy;
  return 1;
}

int ResultChain::addPoint(const ads_point point) {
  resbuf* node = addNode(RT3DPOINT);
  if (!node) return 0;
  for (int i = 0; i < 3; ++i) node->resval.rpoint[i] = point[i];
  return 1;
}

void ResultChain::appendChain(resbuf* chain) {
  if (!chain) return;
  if (tail_)
    tail_->rbnext = chain;
  else
    head_ = chain;
  tail_ = chain;
  while (tail_->rbnext) tail_ = tail_->rbnext;
}

resbuf* ResultChain::release() {
  resbuf* chain = head_;
  head_ = tail_ = nullptr;
  return chain;
}

}  // namespace nb
