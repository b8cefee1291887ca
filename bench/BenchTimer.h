// Timing for the benchmarks: seconds measured with the performance counter.
#pragma once

#include <windows.h>

inline double Seconds(LARGE_INTEGER start, LARGE_INTEGER end) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
}

// Seconds that `body` takes.
template <typename Body>
double Timed(Body body) {
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    body();
    QueryPerformanceCounter(&end);
    return Seconds(start, end);
}
