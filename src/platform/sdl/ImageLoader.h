#pragma once
// Decoding of atlas images away from the frame: a worker thread decodes what is asked for ahead
// (the first frame's images while the renderer starts, a level's during the fade) and works out
// the shapes of their frames; the renderer takes the result when it first draws the image, and
// decodes on its own thread only what nobody asked for in time. A build without threads decodes
// what was asked for ahead on the main thread, one image each time DecodeOneHere is called.
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/FrameShape.h"
#include "platform/sdl/PngDecoder.h"

namespace tw {

struct LoadedImage {
    DecodedImage image;
    std::vector<PixelBox> frames;
    std::vector<FrameShape> shapes;  ///< one for each of `frames`
    std::string error;                ///< why it could not be read; empty when it was
};

class ImageLoader {
public:
    /// This process's loader (a forked child gets a fresh one: the worker does not follow it),
    /// with a worker where the build has threads.
    static ImageLoader& Instance();

    /// A loader with a worker thread lives until the program ends; one without may be freed.
    explicit ImageLoader(bool worker) : worker_(worker) {}

    /// Queues the image for the worker; nothing happens when it is queued, decoding or done.
    void Prefetch(const std::string& path, std::vector<PixelBox> frames);
    /// Whether a prefetched image is decoded and waiting, so that Take returns at once.
    bool Ready(const std::string& path);
    /// The decoded image with its frames' shapes: the worker's (waiting while it decodes), else
    /// decoded on the calling thread. The loader keeps nothing of it afterwards.
    std::unique_ptr<LoadedImage> Take(const std::string& path, std::vector<PixelBox> frames);

    /// Forgets an image asked for ahead that nobody will take (its renderer is gone): a queued one
    /// is not decoded, a decoded one is freed, and one being decoded is freed when it is done.
    void Drop(const std::string& path);

    /// Without a worker: decodes the image asked for longest ago here. Returns whether it did.
    bool DecodeOneHere();

    /// Decodes and shapes on the calling thread.
    static std::unique_ptr<LoadedImage> Load(const std::string& path, std::vector<PixelBox> frames);

private:
    void Work();

    struct Job {
        std::string path;
        std::vector<PixelBox> frames;
    };
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::string busyWith_;  ///< the path the worker decodes now
    std::map<std::string, std::unique_ptr<LoadedImage>> done_;
    std::set<std::string> unwanted_;  ///< dropped while the worker decoded them
    const bool worker_;
    bool working_ = false;  ///< the worker thread runs (it waits for work while the queue is empty)
};

}  // namespace tw
