// DialogTurns: one question at a time. The yes/no and text-entry dialogs each have one static
// answer that callers read after the dialog's routine ends, so a second question asked while one
// is open waits its turn instead of sharing (and resetting) the first one's answer.
//
//   DialogTurns::Ticket turn(s_turns);                 // joins the line
//   co_await engine::WaitUntil([&] { return turn.IsServed(); });
//   ... ask, wait for the answer ...                   // leaving the scope hands the turn on
//
// A routine stopped while it waits or asks (its host destroyed) leaves the line as its frame
// goes, and a question that another screen replaces is answered by its dialog (No, Cancel), so
// nobody waits behind it for ever.
#pragma once

#include <algorithm>
#include <deque>

class DialogTurns {
 public:
  class Ticket {
   public:
    explicit Ticket(DialogTurns& line) : m_line(line), m_number(line.m_next++) { line.m_waiting.push_back(m_number); }
    ~Ticket() {
      auto& waiting = m_line.m_waiting;
      waiting.erase(std::remove(waiting.begin(), waiting.end(), m_number), waiting.end());
    }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    bool IsServed() const { return !m_line.m_waiting.empty() && m_line.m_waiting.front() == m_number; }

   private:
    DialogTurns& m_line;
    long m_number;
  };

  bool Busy() const { return !m_waiting.empty(); }
  void Clear() { m_waiting.clear(); }

 private:
  long m_next = 0;
  std::deque<long> m_waiting;
};
