#include "frame/result_list.h"

#include "host/ads.h"

namespace nb {

ResultList::~ResultList() {
  if (head_) ads_relrb(head_);
}

int ResultList::addNode(short type, const ads_name name) {
  last_ = ads_newrb(type);
  if (!last_) {
    ads_printf("\nARX: Out of memory.");
    return 0;
  }
  if (name) {
    last_->resval.rlname[0] = name[0];
    last_->resval.rlname[1] = name[1];
  }
  if (!head_) {
    head_ = tail_ = last_;
  } else {
    tail_->rbnext = last_;
    tail_ = last_;
  }
  return 1;
}

int ResultList::addEntityName(const ads_name name) {
  return addNode(RTENAME, name);
}

int ResultList::addListBegin() {
  return addNode(RTLB, nullptr);
}

int ResultList::addListEnd() {
  return addNode(RTLE, nullptr);
}

void ResultList::appendChain(resbuf* chain) {
  if (!chain) return;  // nothing to link
  if (!head_) {
    head_ = tail_ = chain;
  } else {
    tail_->rbnext = chain;
    tail_ = chain;
  }
  while (tail_->rbnext) tail_ = tail_->rbnext;
}

int ResultList::returnToLisp() {
  return ads_retlist(head_);
}

resbuf* ResultList::rewind() {
  cursor_ = head_;
  return head_;
}

resbuf* ResultList::next() {
  resbuf* node = cursor_;
  if (cursor_ && cursor_->rbnext) cursor_ = cursor_->rbnext;
  return node;
}

}  // namespace nb
