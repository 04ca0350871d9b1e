# The sources of this part of the module (paths from the project root).
list(APPEND NB_MODULE_SOURCES
  placement/not_built_yet.cpp
)
