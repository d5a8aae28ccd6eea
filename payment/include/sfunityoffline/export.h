#pragma once

// Marks the entry points that the shared library exports; everything else stays hidden.
#define SFUNITYOFFLINE_API __attribute__((visibility("default")))
