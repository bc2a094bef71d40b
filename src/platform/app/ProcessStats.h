#pragma once
// What the process costs the machine, for the run report: its resident memory
// now and at its peak, and how long ago it started (the system's own start
// time, so the loading of the program and its libraries counts too). Linux
// reads these from /proc; elsewhere each answers 0.
namespace engine::ProcessStats {

// Resident set size in megabytes (MiB), now and the highest so far.
double ResidentMegabytes();
double PeakResidentMegabytes();
// Hands the heap's free pages back to the system. Called when a scene has
// been unloaded: the scene that follows starts from what it needs rather than
// from the high water of every scene before it.
void ReturnFreeMemory();
// Seconds since the process started (0 when the system does not say).
double SecondsSinceStart();
// Processor seconds the calling thread has used (0 when the system does not say).
double ThreadCpuSeconds();

} // namespace engine::ProcessStats
