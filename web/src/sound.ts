// The interface clips and the spoken colour names through Web Audio. Browsers let a page
// sound only after a touch or click, so the audio starts at the first one; a browser without
// audio (or one that refuses it) stays silent and says nothing.

export type Clip = "select" | "down" | "smazat";
export type SoundBinding = "none" | "Image2" | "ILeft" | "ImgKonec" | "IClear";
export type SoundMoment = "move" | "down" | "up";

class Player {
  private source: AudioBufferSourceNode | null = null;
  constructor(
    private readonly sounds: Sounds,
    readonly url: string,
  ) {}
  buffer: AudioBuffer | null = null;
  // Starting a player that still sounds does nothing; a finished one plays again.
  start(): void {
    const context = this.sounds.context;
    if (!context || !this.buffer || this.source) return;
    const source = context.createBufferSource();
    source.buffer = this.buffer;
    source.connect(context.destination);
    source.onended = () => {
      if (this.source === source) this.source = null;
    };
    this.source = source;
    source.start();
  }
  stop(): void {
    const source = this.source;
    this.source = null;
    try {
      source?.stop();
    } catch {
      // already ended
    }
  }
}

export class Sounds {
  context: AudioContext | null = null;
  private readonly clips = new Map<Clip, Player>();
  private readonly names: Player[] = [];
  private started = false;
  // Told the audio's state ("running", "suspended"): the page shows it for its tests.
  onState: (state: string) => void = () => undefined;

  constructor(
    private readonly base: string,
    clipFiles: Record<Clip, string>,
    nameFiles: string[],
    private readonly random: (below: number) => number,
  ) {
    for (const [clip, file] of Object.entries(clipFiles)) this.clips.set(clip as Clip, new Player(this, file));
    for (const file of nameFiles) this.names.push(new Player(this, file));
  }

  // Called from the first touch, click or key: makes the audio context and loads the clips.
  unlock(): void {
    if (this.started) {
      void this.context?.resume().catch(() => undefined);
      return;
    }
    this.started = true;
    try {
      const Context = window.AudioContext ?? (window as unknown as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
    } catch {
      this.context = null;
      return;
    }
    const context = this.context;
    context.addEventListener("statechange", () => this.onState(context.state));
    this.onState(context.state);
    void context.resume().catch(() => undefined);
    for (const player of [...this.clips.values(), ...this.names]) void this.load(player);
  }

  private async load(player: Player): Promise<void> {
    try {
      const response = await fetch(this.base + player.url);
      if (!response.ok || !this.context) return;
      const data = await response.arrayBuffer();
      player.buffer = await this.context.decodeAudioData(data);
    } catch {
      // a clip that does not load stays silent
    }
  }

  play(clip: Clip): void {
    this.clips.get(clip)?.start();
  }

  stopInterfaceSounds(): void {
    for (const clip of ["down", "select", "smazat"] as Clip[]) this.clips.get(clip)?.stop();
  }

  playColourName(): void {
    if (this.names.length === 0) return;
    this.names[this.random(this.names.length)].start();
  }

  // A button's sound moment, by the handler it is bound to.
  buttonSound(binding: SoundBinding, moment: SoundMoment): void {
    switch (binding) {
      case "Image2":
        this.stopInterfaceSounds();
        if (moment === "move") this.play("select");
        if (moment === "up") this.play("down");
        break;
      case "ILeft":
        if (moment === "move") this.play("select");
        if (moment === "up") {
          this.stopInterfaceSounds();
          this.play("down");
        }
        break;
      case "ImgKonec":
        if (moment === "move") this.play("select");
        break;
      case "IClear":
        if (moment === "move") this.play("select");
        if (moment === "up") this.stopInterfaceSounds();
        break;
      default:
        break;
    }
  }
}
