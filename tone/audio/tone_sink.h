#pragma once
// Where the synchronisation tone is played: started and stopped from the window's thread.
namespace zk::tone {

class ToneSink {
  public:
    virtual ~ToneSink() = default;
    virtual void start() = 0;  // plays what the generator renders, from silence
    virtual void stop() = 0;   // lets the generator fade out, then stops
};

}  // namespace zk::tone
