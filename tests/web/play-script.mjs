// A scripted play from the title: Go, taps through the first comic, then jumps down the street.
// Shared by the node and browser cross-build checks, so both replay exactly the same input.
export function playScript() {
  const lines = [{ frame: 10, click: 'ButtonGo' }];
  const tap = (frame, x, y) => {
    lines.push({ frame, touch: [{ id: 0, phase: 'began', x, y }] });
    lines.push({ frame: frame + 3, touch: [{ id: 0, phase: 'ended', x, y }] });
  };
  for (let f = 90; f < 900; f += 45) tap(f, 0.5, 0.5);
  for (let f = 900; f < 2400; f += 50) {
    lines.push({ frame: f, key: 'space', down: true });
    lines.push({ frame: f + (f % 3 === 0 ? 4 : 18), key: 'space', down: false });
  }
  return lines.map((l) => JSON.stringify(l)).join('\n') + '\n';
}

export const PLAY_FRAMES = 2400;
