<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="mini" tilewidth="24" tileheight="24" tilecount="20" columns="10">
 <image source="../mini.png" width="240" height="48"/>
 <tile id="3" type="Goal"/>
 <tile id="10" type="CoinNormal"/>
 <tile id="11" type="ItemStar"/>
 <tile id="16" type="CollectedStar"/>
</tileset>
