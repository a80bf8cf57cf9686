// Appended to the program's script (--post-js). Emscripten's minimal runtime prints to the
// console, throws on abort and starts main as soon as the module is instantiated; these take the
// place of its own definitions (a later function declaration wins) so that the page hears of
// each: the program's lines through Module.print and Module.printErr, an abort or a failure while
// starting through Module.onAbort, and the start itself through Module.onRuntimeInitialized.
//
// ASYNCIFY's support code is written for the full runtime: it reads ABORT and assert, finds the
// exports it rewinds into on Module.asm and its own on Module, and needs the calls into the
// program that can wait (main, and the page's call for the recording) counted as they enter and
// leave. The minimal runtime keeps its exports in variables of this script, so ready() gives
// ASYNCIFY what it expects before main starts.
var ABORT = false;
function assert(condition, text) {
  if (!condition) abort(text);
}
function out(text) {
  Module.print(text);
}
function err(text) {
  Module.printErr(text);
}
function abort(what) {
  ABORT = true;
  Module.onAbort(what);
  throw what;
}
function ready() {
  Module._asyncify_start_unwind = _asyncify_start_unwind;
  Module._asyncify_stop_unwind = _asyncify_stop_unwind;
  Module._asyncify_start_rewind = _asyncify_start_rewind;
  Module._asyncify_stop_rewind = _asyncify_stop_rewind;
  Module.asm = Asyncify.instrumentWasmExports({main: _main, quorvel_offer_recording: _quorvel_offer_recording});
  _main = Module.asm.main;
  _quorvel_offer_recording = Module.asm.quorvel_offer_recording;
  Module.onRuntimeInitialized();
  try {
    run();
  } catch (error) {
    abort(error);
  }
}
