// Building a LISP value as a result-buffer chain, handing it to the host, and
// reading such a chain back node by node.
#pragma once

#include "host/adsdefs.h"

namespace nb {

// Reads a chain from its first node. On the last node the cursor stays, so
// every further next() gives the last node again: readers stop on the node
// types they expect (a closing RTLE), not on a null.
class ListCursor {
 public:
  virtual ~ListCursor() = default;
  // Puts the cursor on the first node and gives it (null when empty).
  virtual resbuf* rewind() = 0;
  // The node under the cursor; then the cursor moves on if it can.
  virtual resbuf* next() = 0;
};

// Owns every node reachable from head, chains given to appendChain too, and
// releases them with one ads_relrb when it goes out of scope. returnToLisp
// hands the host a chain to copy; ownership stays here.
class ResultList : public ListCursor {
 public:
  ResultList() = default;
  ~ResultList() override;
  ResultList(const ResultList&) = delete;
  ResultList& operator=(const ResultList&) = delete;

  // Each adds one node at the end: 1 done, 0 when the node could not be made
  // ("\nARX: Out of memory." is printed; the chain stays as it was).
  int addEntityName(const ads_name name);
  int addListBegin();
  int addListEnd();
  // Links a non-empty chain at the end and takes it over; last is unchanged.
  void appendChain(resbuf* chain);

  // Makes the chain the value of the current LISP call; the host's status.
  int returnToLisp();

  resbuf* rewind() override;
  resbuf* next() override;

  resbuf* head() const { return head_; }
  resbuf* tail() const { return tail_; }
  // The node the latest add made (null when that failed).
  resbuf* last() const { return last_; }

 private:
  int addNode(short type, const ads_name name);

  resbuf* head_ = nullptr;
  resbuf* tail_ = nullptr;
  resbuf* last_ = nullptr;
  resbuf* cursor_ = nullptr;
};

}  // namespace nb
