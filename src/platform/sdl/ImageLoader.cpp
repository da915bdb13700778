/*
 * Decodes images ahead of need and hands each over once. With a worker, a path moves from queue_
 * to busyWith_ to done_, where Take picks it up; mutex_ guards all of these, and changed_ signals
 * both new work and finished work. Decoding itself runs with the lock released. Without a worker,
 * DecodeOneHere moves one path from queue_ to done_ per call.
 */
#include "platform/sdl/ImageLoader.h"

#include <unistd.h>

#include <algorithm>
#include <thread>

#include "platform/Threads.h"

namespace tw {

ImageLoader& ImageLoader::Instance() {
    // Never freed: the worker may still be decoding when the program ends. A child made by fork
    // has no worker, and the parent's lock may have been held by it, so the child gets its own.
    static pid_t owner = 0;
    static ImageLoader* loader = nullptr;
    if (!loader || owner != getpid()) {
        loader = new ImageLoader(PLATFORM_HAS_THREADS);
        owner = getpid();
    }
    return *loader;
}

std::unique_ptr<LoadedImage> ImageLoader::Load(const std::string& path, std::vector<PixelBox> frames) {
    auto loaded = std::make_unique<LoadedImage>();
    loaded->frames = std::move(frames);
    if (!DecodePng(path, loaded->image, loaded->error)) {
        // Take reads an empty error as success, so a failure without a reason is given one.
        if (loaded->error.empty()) loaded->error = "cannot decode it";
        return loaded;
    }
    const DecodedImage& im = loaded->image;
    loaded->shapes.reserve(loaded->frames.size());
    for (const PixelBox& f : loaded->frames)
        loaded->shapes.push_back(ShapeOf(im.pixels.data(), im.Pitch(), im.width, im.height, f));
    return loaded;
}

void ImageLoader::Prefetch(const std::string& path, std::vector<PixelBox> frames) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (busyWith_ == path) {
            unwanted_.erase(path);  // dropped and asked for again: keep it after all
            return;
        }
        if (done_.count(path)) return;
        if (std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.path == path; })) return;
        queue_.push_back(Job{path, std::move(frames)});
        // The thread starts with the first image queued. It locks mutex_ before it looks at the
        // queue, so it waits until this block ends.
        if (worker_ && !working_) {
            working_ = true;
            std::thread(&ImageLoader::Work, this).detach();
        }
    }
    // Both Work and Take wait on changed_, so waking a single thread could pick one that has no
    // use for the new job.
    changed_.notify_all();
}

void ImageLoader::Drop(const std::string& path) {
    std::unique_ptr<LoadedImage> gone;  // freed after the lock is let go
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(queue_, [&](const Job& j) { return j.path == path; });
    if (const auto it = done_.find(path); it != done_.end()) {
        gone = std::move(it->second);
        done_.erase(it);
    }
    // A decode under way is not interrupted; Work finds the path here and frees the result.
    if (busyWith_ == path) unwanted_.insert(path);
}

bool ImageLoader::Ready(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_.count(path) != 0;
}

std::unique_ptr<LoadedImage> ImageLoader::Take(const std::string& path, std::vector<PixelBox> frames) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.path == path; });
        if (queued != queue_.end()) {
            queue_.erase(queued);  // not started: quicker here than behind the others
        } else {
            // Returns at once unless the worker has this path. Work stores the result and clears
            // busyWith_ under one lock, so done_ is settled afterwards; an image dropped meanwhile
            // is absent and gets decoded below.
            changed_.wait(lock, [&] { return busyWith_ != path; });
            const auto it = done_.find(path);
            if (it != done_.end()) {
                std::unique_ptr<LoadedImage> loaded = std::move(it->second);
                done_.erase(it);
                // Asked for other frames than the prefetch knew: shape those here.
                if (loaded->error.empty() && loaded->frames != frames) {
                    loaded->frames = std::move(frames);
                    loaded->shapes.clear();
                    const DecodedImage& im = loaded->image;
                    for (const PixelBox& f : loaded->frames)
                        loaded->shapes.push_back(ShapeOf(im.pixels.data(), im.Pitch(), im.width, im.height, f));
                }
                return loaded;
            }
        }
    }
    // Reached with the lock released, so the worker can go on meanwhile; `frames` is still whole,
    // since it is moved from above only on the path that returns.
    return Load(path, std::move(frames));
}

bool ImageLoader::DecodeOneHere() {
    if (worker_) return false;
    Job job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return false;
        job = std::move(queue_.front());
        queue_.pop_front();
    }
    std::unique_ptr<LoadedImage> loaded = Load(job.path, std::move(job.frames));
    std::lock_guard<std::mutex> lock(mutex_);
    done_[job.path] = std::move(loaded);
    return true;
}

void ImageLoader::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return !queue_.empty(); });
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Set before the lock is released: otherwise the path would be in no list while it
        // decodes, and Prefetch would queue it again.
        busyWith_ = job.path;
        lock.unlock();
        std::unique_ptr<LoadedImage> loaded = Load(job.path, std::move(job.frames));
        lock.lock();
        if (unwanted_.erase(job.path) == 0) done_[job.path] = std::move(loaded);  // else freed here
        busyWith_.clear();
        changed_.notify_all();
    }
}

}  // namespace tw
