// How a screen reader reads the library's dialogs: a praise, an error, an explanation, a hint,
// a time out and the grade are alerts, whose whole message a reader says at once, in the words
// the voice says; the name dialog is a dialog with its three fields named by their labels.
// The texts drawn by hand (fractions over their bar) are read in words, the pictures are pictures.
#pragma once

namespace vd1 {

// Makes the library's interfaces those Qt gives for its dialogs; runs once per process.
void InstallDialogAccessibility();

}  // namespace vd1
