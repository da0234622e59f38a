// libsndfile writes a float WAV's format chunk without the size field of its extension, which
// common readers warn about. This gives the finished file that field, in the room of the
// optional PEAK chunk, so no sample moves.
#pragma once

// FORMAT as given to libsndfile: true for a plain WAV of float samples.
bool needsFloatWavHeaderFix(int format);

// Rewrites the header of the complete float WAV in FD; false when it is not laid out as
// expected (the file is then left as it was).
bool completeFloatWavHeader(int fd);
