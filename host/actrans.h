// The transaction manager: here only its graphics flush, which makes queued
// display changes (highlights) visible at once.
#pragma once

#include "host/hostexport.h"

class NB_HOST_API AcTransactionManager {
 public:
  virtual ~AcTransactionManager();
  virtual void queueForGraphicsFlush() = 0;
  virtual void flushGraphics() = 0;
};

NB_HOST_API AcTransactionManager* acTransactionManagerPtr();
