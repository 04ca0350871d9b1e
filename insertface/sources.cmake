# The sources of this part of the module (paths from the project root).
list(APPEND NB_MODULE_SOURCES
  insertface/not_built_yet.cpp
)
