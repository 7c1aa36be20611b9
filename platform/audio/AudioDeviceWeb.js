// SDL's web audio calls emscripten's helpers from its inline scripts, where
// the linker cannot see them: they are pulled in here. autoResumeAudioContext
// starts the sound on the first touch or key, as browsers require.
mergeInto(LibraryManager.library, {
  archery_web_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  archery_web_audio_helpers: function () {},
});
