#pragma once
// ReturnFreedMemory: hands the heap's free pages back to the system. Reading a large document
// allocates several times its size for a moment (its text, the parse); the allocator keeps
// those pages once they are freed, so without this a catalogue of 10,000 mods stays some
// 40 MiB larger in resident memory than what it holds. Any thread; costs a walk of the free
// lists, so it follows such a read, not every allocation.
namespace platform {

void ReturnFreedMemory() noexcept;

}  // namespace platform
