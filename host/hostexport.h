// Symbols the host program exports to its modules.
#pragma once

#define NB_HOST_API __attribute__((visibility("default")))
