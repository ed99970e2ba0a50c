#pragma once
// The window build's CPU time per frame, measured in a window on a virtual display: the bench
// runs itself again under xvfb-run as the child that opens the window.
namespace bench {

[[nodiscard]] bool IsWindowChild();
// The child's work: the title and the busy run in a real window, paced at 60 frames a second, each
// as the game runs it and with every frame forced to the screen anew; one line of figures each.
int RunWindowChild();
// Runs the child and prints its figures against the frame's budget; says why when it cannot.
void ReportWindowCpu();

}  // namespace bench
