#pragma once

#include <cstddef>

// A loop over a frame's points marked so is also built for AVX2, which runs twice the points
// of the baseline at once, and the machine it runs on picks the build once at the start. Each
// build does the same operations in the same order, rounded alike at any width, and the
// project forbids fused multiply-add, so both give the same bits. Only where the compiler
// targets x86-64 and the C library can pick a build at load time, and not under
// ThreadSanitizer, whose checks in the code that picks run before its runtime is up and
// crash the program; elsewhere the mark is empty.
#if defined(__x86_64__) && defined(__GLIBC__) && defined(__has_attribute)
#if __has_attribute(target_clones) && !defined(__SANITIZE_THREAD__)
#define ORBIVANE_WIDE_LOOP __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef ORBIVANE_WIDE_LOOP
#define ORBIVANE_WIDE_LOOP
#endif
