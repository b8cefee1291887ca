// The main module: initialises the top modules in order, runs the start-up steps with their
// splash marks and hands the application's main procedure to the Shell.
#pragma once

#include <cstdint>

namespace MainModule {

// The program body; runs once. Leaves through `Application::Terminate` in practice.
void Init();
// The numbered start-up steps with the marks "1" to "8"; both lists go to the Shell.
void StartUpSteps(void* linkAreas, void* presetBuffers);
// All floating-point exceptions masked (divisions by zero give infinities).
void ResetFPU();
// An alternative entry: keeps both arguments and returns 0. Nothing calls it.
std::int32_t ProgramEntry(std::int32_t a, std::int32_t b);

} // namespace MainModule
