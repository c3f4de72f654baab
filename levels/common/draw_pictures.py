#!/usr/bin/env python3
# Writes pictures.zls beside this script: the shared pictures of the native
# collections, drawn in code so that every picture can be redrawn and changed.
import math
W=32
def blank(ch='.'): return [[ch]*W for _ in range(W)]
def rect(g,x0,y0,x1,y1,ch):
    for y in range(max(0,y0),min(W,y1+1)):
        for x in range(max(0,x0),min(W,x1+1)): g[y][x]=ch
def disc(g,cx,cy,r,ch,shade=None):
    for y in range(W):
        for x in range(W):
            dx,dy=x-cx+0.5,y-cy+0.5
            if dx*dx+dy*dy<=r*r:
                g[y][x]=ch
                if shade and (dx+r*0.35)**2+(dy+r*0.35)**2<=(r*0.35)**2: g[y][x]=shade
# Pickups rest on the floor: a player touches a block only when one of its
# corners comes within a pixel of it, so a pickup must reach the floor row.
def settle(g):
    rows=[y for y in range(W) if any(ch!='.' for ch in g[y])]
    shift=31-max(rows)
    return [['.']*W for _ in range(shift)]+g[:W-shift] if shift>0 else g
def out(name,g):
    if name in ('patrons','bomb','health','coin'): g=settle(g)
    s="picture %s\n"%name
    for row in g: s+=''.join(row)+"\n"
    return s+"end\n\n"
pics=[]
# brick ground
g=blank('b')
for y in range(W):
    for x in range(W):
        if y%8==7: g[y][x]='m'
        elif (x+(0 if (y//8)%2==0 else 8))%16==15: g[y][x]='m'
        elif y%8==0: g[y][x]='B'
pics.append(out('brick',g))
# grass-topped ground
g=blank('b')
for y in range(W):
    for x in range(W):
        if y<5: g[y][x]='g' if (x*7+y*3)%5 else 'G'
        elif y==5: g[y][x]='G'
        elif (x*13+y*7)%11==0: g[y][x]='m'
pics.append(out('ground',g))
# stone wall
g=blank('s')
for y in range(W):
    for x in range(W):
        if y%16==15 or (x+(0 if (y//16)%2==0 else 16))%32==31: g[y][x]='k'
        elif y%16==0 or (x+(0 if (y//16)%2==0 else 16))%32==0: g[y][x]='w'
pics.append(out('stone',g))
# ladder
g=blank()
rect(g,4,0,6,31,'l'); rect(g,25,0,27,31,'l')
for y in range(2,32,7): rect(g,7,y,24,y+1,'L')
rect(g,4,0,4,31,'L'); rect(g,25,0,25,31,'L')
pics.append(out('ladder',g))
# crate
g=blank('c')
rect(g,0,0,31,1,'C'); rect(g,0,30,31,31,'C'); rect(g,0,0,1,31,'C'); rect(g,30,0,31,31,'C')
for i in range(2,30):
    g[i][i]='C'; g[i][31-i]='C'
    if i+1<30: g[i][i+1]='C'; g[i][30-i]='C'
rect(g,2,2,29,2,'w')
pics.append(out('crate',g))
# goal mark: a dark ring round a yellow glow. Goal squares are drawn after
# the crates, so the mark shows on a crate that covers its goal; the dark
# ring stands out from the grey floor and from the crate's wood alike. The
# mark stays well inside its square, so that a crate counts for a goal only
# when it stands on it.
g=blank()
for y in range(W):
    for x in range(W):
        d=math.hypot(x-15.5,y-15.5)
        if 9<=d<=12 or d<2.5: g[y][x]='j'
        elif 6.5<=d<9: g[y][x]='y'
pics.append(out('goal',g))
# patrons pickup: three bullets
g=blank()
for i,x in enumerate((8,14,20)):
    rect(g,x,12,x+3,26,'y'); rect(g,x,8,x+3,11,'o'); rect(g,x+1,7,x+2,7,'o'); rect(g,x,24,x+3,26,'O')
pics.append(out('patrons',g))
# bomb pickup
g=blank()
disc(g,15,19,9,'k','s'); rect(g,14,7,17,10,'s'); g[6][18]='o'; g[5][19]='y'; g[4][20]='r'; g[5][21]='y'
pics.append(out('bomb',g))
# health pickup
g=blank()
rect(g,6,6,25,25,'w'); rect(g,6,6,25,6,'s'); rect(g,6,25,25,25,'s'); rect(g,6,6,6,25,'s'); rect(g,25,6,25,25,'s')
rect(g,13,9,18,22,'r'); rect(g,9,13,22,18,'r')
pics.append(out('health',g))
# spikes
g=blank()
for k in range(4):
    for y in range(12,32):
        half=(y-12)//3
        for x in range(k*8+4-half,k*8+4+half+1):
            if 0<=x<32: g[y][x]='s' if x<k*8+4 else 'w'
rect(g,0,28,31,31,'k')
pics.append(out('spikes',g))
# exit door
g=blank()
rect(g,4,2,27,31,'D'); rect(g,6,4,25,31,'d')
for y in range(6,31,4): rect(g,7,y,24,y,'D')
disc(g,21,18,2,'y')
rect(g,4,2,27,3,'o')
pics.append(out('exit',g))
# door (bars)
g=blank()
rect(g,0,0,31,2,'k'); rect(g,0,29,31,31,'k')
for x in range(2,32,6): rect(g,x,0,x+2,31,'s'); rect(g,x,0,x,31,'w')
pics.append(out('bars',g))
# switch plate (trigger square mark)
g=blank()
rect(g,8,26,23,31,'r'); rect(g,8,26,23,26,'o'); rect(g,10,24,21,25,'k')
pics.append(out('switch',g))
# teleport
g=blank()
for y in range(W):
    for x in range(W):
        d=math.hypot(x-15.5,y-15.5)
        if d<14:
            g[y][x]='p' if int(d+math.atan2(y-15.5,x-15.5)*2)%4<2 else 'P'
pics.append(out('teleport',g))
# acid (dissolver) and soft rock (dissolvable)
g=blank()
rect(g,0,8,31,31,'a')
for x in range(0,32,5): g[8][x]='A'; g[9][(x+2)%32]='A'
pics.append(out('acid',g))
g=blank('t')
for y in range(W):
    for x in range(W):
        if (x*5+y*3)%9==0: g[y][x]='T'
pics.append(out('soft',g))
# coins (vanish)
g=blank()
disc(g,15,15,8,'y','w'); rect(g,14,10,17,21,'o')
pics.append(out('coin',g))

# Scenery: pictures that neither stop nor carry anything, drawn behind play.
# cloud
g=blank()
for cx,cy,r in ((10,18,7),(18,14,9),(25,19,6)): disc(g,cx,cy,r,'w')
rect(g,4,19,29,24,'w')
for y in range(W):
    for x in range(W):
        if g[y][x]=='w' and y>=22: g[y][x]='U'
pics.append(out('cloud',g))
# tree crown and trunk
g=blank()
for cx,cy,r in ((16,14,12),(8,18,7),(24,18,7)): disc(g,cx,cy,r,'e')
for cx,cy,r in ((12,10,3),(21,13,3),(15,20,3)): disc(g,cx,cy,r,'E')
rect(g,13,26,18,31,'n')
pics.append(out('crown',g))
g=blank()
rect(g,12,0,19,31,'n'); rect(g,12,0,13,31,'D')
for y in range(3,31,7): rect(g,16,y,17,y+2,'D')
rect(g,8,29,23,31,'n')
pics.append(out('trunk',g))
# bush
g=blank()
for cx,cy,r in ((9,24,8),(17,21,9),(25,25,7)): disc(g,cx,cy,r,'e')
for cx,cy,r in ((13,19,2),(21,23,2)): disc(g,cx,cy,r,'E')
rect(g,2,29,29,31,'E')
pics.append(out('bush',g))
# flowers
g=blank()
for i,(x,c) in enumerate(((6,'r'),(15,'y'),(24,'p'))):
    rect(g,x,20+i%2*2,x,31,'E')
    disc(g,x,18+i%2*2,3,c); g[18+i%2*2][x]='w'
rect(g,9,27,12,28,'e'); rect(g,18,26,21,27,'e')
pics.append(out('flowers',g))
# window of a hall
g=blank()
rect(g,6,4,25,27,'s'); rect(g,8,6,23,25,'j'); rect(g,15,6,16,25,'s'); rect(g,8,15,23,16,'s')
rect(g,9,7,13,11,'U')
rect(g,5,27,26,29,'k')
pics.append(out('window',g))
# torch on a wall
g=blank()
rect(g,14,14,17,27,'l'); rect(g,12,26,19,28,'k')
disc(g,16,10,5,'o'); disc(g,16,11,3,'y'); g[4][16]='o'; g[5][15]='o'
pics.append(out('torch',g))
# hanging vine
g=blank()
for y in range(W):
    x=14+int(3*math.sin(y/4.0))
    g[y][x]='E'; g[y][x+1]='e'
    if y%6==2: rect(g,x+2,y,x+5,y+1,'e')
    if y%6==5: rect(g,x-4,y,x-1,y+1,'e')
pics.append(out('vine',g))
# mushrooms
g=blank()
rect(g,8,24,11,31,'w'); disc(g,10,23,6,'r'); rect(g,4,23,16,31,'.'); rect(g,8,23,11,31,'w')
for x,y in ((7,19),(12,20)): g[y][x]='w'
rect(g,21,26,23,31,'w'); disc(g,22,26,4,'O'); rect(g,18,26,26,31,'.'); rect(g,21,26,23,31,'w')
pics.append(out('mushrooms',g))
# hedge (a wall of the top-down lands)
g=blank('e')
for y in range(W):
    for x in range(W):
        if (x*7+y*5)%13<3: g[y][x]='E'
        if (x*3+y*11)%17==0: g[y][x]='G'
rect(g,0,0,31,0,'E'); rect(g,0,31,31,31,'E')
pics.append(out('hedge',g))
# garden path (top-down floor)
g=blank('t')
for y in range(W):
    for x in range(W):
        if (x//8+y//8)%2==0 and (x%8 in (0,7) or y%8 in (0,7)): g[y][x]='T'
pics.append(out('path',g))

# loose rock: a grey block of rough stone, full to its edges so it stacks
g=blank('s')
for y in range(W):
    for x in range(W):
        if (x*11+y*7)%23<3: g[y][x]='k' if (x+y)%3==0 else 'T'
        elif (x*5+y*13)%29==0: g[y][x]='w'
rect(g,0,0,31,0,'w'); rect(g,0,0,0,31,'w'); rect(g,0,31,31,31,'k'); rect(g,31,0,31,31,'k')
pics.append(out('rock',g))
# crumbling brick: a floor that gives way at a touch
g=blank('b')
for y in range(W):
    for x in range(W):
        if y%8==7: g[y][x]='m'
        elif (x+(0 if (y//8)%2==0 else 8))%16==15: g[y][x]='m'
        elif y%8==0: g[y][x]='B'
for x0,y0,dx in ((6,2,1),(20,9,-1),(11,17,1),(25,22,-1)):
    x,y=x0,y0
    for k in range(9):
        if 0<=x<32 and 0<=y<32: g[y][x]='k'
        y+=1; x+=dx if k%2 else 0
rect(g,0,28,31,31,'.')
for x in range(0,32,3): g[28+(x*7)%4][x]='b'
pics.append(out('crumble',g))

# player frames
def player(step=0, face=1, climb=None, dead=False):
    g=blank()
    if dead:
        rect(g,4,26,27,29,'u'); rect(g,24,24,29,29,'h'); rect(g,2,27,5,29,'n')
        return g
    # head
    disc(g,15,7,5,'h')
    rect(g,11,2,20,4,'n')
    if climb is None:
        ex=17 if face>0 else 13
        g[6][ex]='k'
    # body
    rect(g,11,13,20,22,'u'); rect(g,11,13,20,13,'U')
    # arms
    if climb is None:
        sw=[-2,2][step]
        rect(g,9,14,10,20+sw,'h'); rect(g,21,14,22,20-sw,'h')
    else:
        up=[0,3][climb]
        rect(g,9,8+up,10,16,'h'); rect(g,21,11-up,22,16,'h')
    # legs
    if climb is None:
        a=[0,3][step]
        rect(g,12,23,14,31-a,'j'); rect(g,17,23,19,31-(3-a),'j')
        rect(g,12-(face<0),31-a,15-(face<0)+ (face>0),31-a,'k'); rect(g,16+(face>0)-1,31-(3-a),20+(face>0)-1,31-(3-a),'k')
    else:
        a=[0,3][climb]
        rect(g,12,23,14,31-a,'j'); rect(g,17,23,19,28+a,'j')
    return g
pics.append(out('hero',player()))
pics.append(out('heroL1',player(0,-1)))
pics.append(out('heroL2',player(1,-1)))
pics.append(out('heroR1',player(0,1)))
pics.append(out('heroR2',player(1,1)))
pics.append(out('heroC1',player(climb=0)))
pics.append(out('heroC2',player(climb=1)))
pics.append(out('heroDead',player(dead=True)))
# monster
def monster(step=0, face=1, dead=False):
    g=blank()
    if dead:
        for y in range(22,32):
            for x in range(3,29):
                if (x-16)**2/169+(y-31)**2/81<=1: g[y][x]='e'
        g[26][11]='k'; g[26][20]='k'
        return g
    for y in range(4,30):
        for x in range(3,29):
            if (x-15.5)**2/156+(y-17)**2/169<=1: g[y][x]='e'
    disc(g,10+face*2,13,3,'w'); disc(g,21+face*2,13,3,'w')
    g[13][10+face*3]='k'; g[13][21+face*3]='k'
    rect(g,10,22,21,23,'k')
    for x in range(11,21,3): g[21][x]='w'
    a=[0,2][step]
    rect(g,7,28,11,31-a,'E'); rect(g,20,28,24,29+a,'E')
    return g
pics.append(out('blob',monster()))
pics.append(out('blobL1',monster(0,-1)))
pics.append(out('blobL2',monster(1,-1)))
pics.append(out('blobR1',monster(0,1)))
pics.append(out('blobR2',monster(1,1)))
pics.append(out('blobDead',monster(dead=True)))

# Places of the lands: walls and backdrops that tell a cavern from a hill,
# a bridge from a tower.
# cave rock: a wall of dark, uneven stone
g=blank('x')
for y in range(W):
    for x in range(W):
        v=(x*9+y*5+(x*y)%7)%19
        if v<4: g[y][x]='K'
        elif v==9: g[y][x]='t'
rect(g,0,0,31,1,'t'); rect(g,0,30,31,31,'K')
pics.append(out('cave',g))
# cavern gloom: the far wall of a cave, behind play
def gloom():
    g=blank('K')
    for y in range(W):
        for x in range(W):
            if (x*5+y*3+(x//5)*(y//7))%23<2: g[y][x]='x'
    return g
pics.append(out('gloom',gloom()))
# hillside earth: soil inside a hill, behind play
g=blank('z')
for y in range(W):
    for x in range(W):
        if (x*7+y*11)%17<2: g[y][x]='Z'
        elif (x*3+y*13)%31==0: g[y][x]='t'
pics.append(out('earth',g))
# bridge planks: a wooden deck held by a beam
g=blank()
rect(g,0,0,31,9,'c')
for x in range(0,32,8): rect(g,x,0,x,9,'C')
rect(g,0,0,31,0,'L'); rect(g,0,9,31,10,'C')
for i in range(10):
    rect(g,3+i*1,11+i*2,6+i*1,12+i*2,'l'); rect(g,25-i,11+i*2,28-i,12+i*2,'l')
pics.append(out('plank',g))
# stalactite hanging from a cave's roof, over the cave's gloom
g=gloom()
for cx,length,width in ((8,24,4),(19,14,3),(26,20,2)):
    for y in range(length):
        w=max(0,width-(y*width)//length)
        rect(g,cx-w,y,cx+w,y,'t' if y%5 else 'T')
pics.append(out('stalactite',g))
# crystals glinting in a cave's gloom
g=gloom()
for x0,h in ((7,12),(13,18),(19,10),(24,14)):
    for y in range(h):
        w=min(2,(h-y)//3)
        rect(g,x0-w,31-y,x0+w,31-y,'q' if (x0+y)%4 else 'Q')
pics.append(out('crystal',g))
# flag on a tower's roof
g=blank()
rect(g,8,2,9,31,'k')
for y in range(3,15):
    rect(g,10,y,10+(15-abs(y-9)*2),y,'r')
rect(g,5,29,12,31,'s')
pics.append(out('flag',g))

colours = """# Shared colours and pictures of the native collections.
colour . none
colour k 101010
colour w F8F8F8
colour s 9090A0
colour b B0602C
colour B D08040
colour m 6A3A1A
colour g 40B030
colour G 207818
colour l 8A5A2A
colour L C08848
colour c C89850
colour C 7A5020
colour y F0D020
colour o F08020
colour O A05010
colour r D02020
colour D 603818
colour d 8A5028
colour p 9040E0
colour P 50C0F0
colour a 60E040
colour A C0FF80
colour t 8C7C6C
colour T 5C4C3C
colour h F0B890
colour n 603010
colour u 2050D0
colour U 80A0FF
colour j 303070
colour e 40A040
colour E 206020
colour K 34302E
colour x 544C46
colour z 8A6640
colour Z 6A4A2C
colour q 80F0F0
colour Q 30A0C0

"""
import os
open(os.path.join(os.path.dirname(os.path.abspath(__file__)),'pictures.zls'),'w').write(colours+''.join(pics))
