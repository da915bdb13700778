#pragma once
// Text set during a frame is shown from the end of that frame: the engine commits it then.
namespace tw {

class TextMesh;

/// Remembers a text mesh whose text changed.
void QueueTextCommit(TextMesh* mesh);
/// Commits every queued text mesh that still exists (end of frame).
void CommitPendingText();

}  // namespace tw
