#pragma once
// Where a preloaded sound decodes. On the desktop a worker thread decodes
// them beside the main thread; a page has a single thread, so there the audio
// system decodes one at the end of each frame (or the first play of a sound
// decodes it).
namespace audio {

bool DecodesOnWorkerThread();

}  // namespace audio
