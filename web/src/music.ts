// The background songs, rendered at build time to compressed audio: a random first song,
// a random one after each end (never the last of the list that way, as the desktop chooses),
// the next one in the list by the button, on and off where it stands, volume 0..255.

export class Music {
  on = true;
  private readonly audio: HTMLAudioElement | null;
  private current = -1;
  private level = 255;
  private started = false;
  private hiddenPause = false;
  onSong: (song: string) => void = () => undefined;

  constructor(
    private readonly songs: string[],
    private readonly base: string,
    private readonly random: (below: number) => number,
  ) {
    this.audio = songs.length && typeof Audio !== "undefined" ? new Audio() : null;
    if (this.audio) {
      this.audio.preload = "none";
      this.audio.addEventListener("ended", () => {
        if (this.on) this.start(this.choose(-1));
      });
    }
  }

  // Browsers play only after a touch or click: the first one starts the first song.
  unlock(): void {
    if (this.started || !this.audio) return;
    this.started = true;
    if (this.on) this.start(this.choose(-1));
  }

  choose(current: number): number {
    const n = this.songs.length;
    if (current >= 0 && n) return (current + 1) % n;
    return n >= 2 ? this.random(n - 1) : 0;
  }

  private start(index: number): void {
    if (!this.audio || index < 0 || index >= this.songs.length) return;
    this.current = index;
    this.audio.src = this.base + this.songs[index];
    this.audio.volume = this.level / 255;
    this.onSong(this.songs[index]);
    void this.audio.play().catch(() => undefined);
  }

  // A page put away (another tab, the tablet's home screen) goes quiet, and plays on when
  // it is back.
  pageHidden(hidden: boolean): void {
    if (!this.audio || !this.started) return;
    if (hidden && !this.audio.paused) {
      this.hiddenPause = true;
      this.audio.pause();
    } else if (!hidden && this.hiddenPause) {
      this.hiddenPause = false;
      if (this.on) void this.audio.play().catch(() => undefined);
    }
  }

  toggle(): void {
    this.on = !this.on;
    if (!this.audio) return;
    if (!this.started) return;
    if (this.on) {
      if (this.current < 0) this.start(this.choose(-1));
      else void this.audio.play().catch(() => undefined);
    } else {
      this.audio.pause();
    }
  }

  next(): void {
    this.on = false;
    this.started = true;
    this.start(this.choose(this.current));
    this.on = true;
  }

  // Only while a song plays, as the desktop's volume keys.
  changeVolume(step: number): void {
    if (!this.audio || !this.on || this.audio.paused) return;
    this.level = Math.min(255, Math.max(0, this.level + step));
    this.audio.volume = this.level / 255;
  }

  get volume(): number {
    return this.level;
  }
}
